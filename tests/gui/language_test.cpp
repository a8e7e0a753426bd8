/*
 * Tests which texts the program speaks and the messages it shows in each language.
 * WantsProgramTexts picks the program's own texts from an ordered list of languages. UseEnglish
 * switches what ProgramText returns for every later call, so the fixture switches English off
 * again in TearDown. The last test makes a word the pattern and then runs Create without one, once
 * in the own texts and once in English, and compares the two messages each time gives.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "app/document_commands.h"
#include "app/main_frame.h"
#include "app/panel_templates.h"
#include "app/program_language.h"
#include "experiment/experiment_run.h"
#include "experiment/parameter_checks.h"
#include "gui/program_fixture.h"
#include "views/dic_wnd.h"

namespace tesselo {
namespace {

using namespace panel_ids;

// True when any character falls in the Unicode Cyrillic block U+0400 to U+04FF; an English text
// that passes has no own-language letters left in it.
bool HasCyrillic(const QString& text) {
  // Static, so the expression is compiled once for all calls.
  static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
  return text.contains(cyrillic);
}

// Only the first language in the list decides: "ru-UA" before "en-US" gives the own texts, "en-US"
// before "ru-RU" does not, and an empty list gives English.
TEST(ProgramLanguage, RussianAsTheFirstLanguageAsksForTheProgramsOwnTexts) {
  const struct {
    QStringList languages;
    bool own;
  } cases[] = {{{"ru-RU"}, true},
               {{"ru"}, true},
               {{"ru-UA", "en-US"}, true},
               {{"en-US", "ru-RU"}, false},
               {{"de-DE"}, false},
               {{"C"}, false},
               {{}, false}};
  // Streaming the joined list names the failing case in the report.
  for (const auto& c : cases)
    EXPECT_EQ(WantsProgramTexts(c.languages), c.own) << c.languages.join(",").toStdString();
}

// Every text of the program's own has its English translation, which is plain English.
TEST(ProgramLanguage, TheEnglishTranslationCoversTheProgramsOwnTexts) {
  // Both named constants and bare literals are listed, so texts that have no constant are checked
  // too.
  const std::string_view own[] = {kFrameTitle,
                                  refusal::kNoPattern,
                                  refusal::kWordsTooLong,
                                  refusal::kPatternTooLong,
                                  refusal::kNoLayout,
                                  refusal::kOutOfMemory,
                                  parameter_messages::kIncorrect,
                                  parameter_messages::kAMid,
                                  parameter_messages::kBMid,
                                  parameter_messages::kTMin,
                                  parameter_messages::kTMax,
                                  parameter_messages::kEmptySet,
                                  CDicWnd::kPatternChosen,
                                  "Не выбран словарь!!!",
                                  "Series Parametres"};
  // The tests expect UseEnglish to return true when switched on and false when switched off.
  ASSERT_TRUE(UseEnglish(true));
  for (const std::string_view text : own) {
    const QString english = ProgramText(text);
    // A text returned unchanged fails here, so every listed text must really be translated.
    EXPECT_NE(english, QString::fromUtf8(text.data(), text.size()));
    EXPECT_FALSE(HasCyrillic(english)) << english.toStdString();
    EXPECT_FALSE(english.contains("/n")) << english.toStdString();
  }
  // After switching back, ProgramText gives the source text byte for byte.
  EXPECT_FALSE(UseEnglish(false));
  EXPECT_EQ(ProgramText(refusal::kNoPattern).toStdString(), refusal::kNoPattern);
}

// The program in English and in its own language: the same refusal of a run without a pattern.
class LanguageTest : public test_support::ProgramTest {
 protected:
  // Resets the language before the base fixture deletes the frame, so a later test does not start
  // in English.
  void TearDown() override {
    UseEnglish(false);
    ProgramTest::TearDown();
  }
};

// The pattern's confirmation and a refusal of a run without a pattern, in the program's own
// texts and in English.
TEST_F(LanguageTest, EnglishMessagesNameTheWordAndSayWhatToDoTheOwnAreAsWritten) {
  // Word 1 is (3,16) and word 2 is (1).
  TypeWords({{3, 16}, {1}});
  // Makes word 1 the pattern, which produces the confirmation message.
  test_support::RightClickWord(1);
  // Clears the pattern again, so the Create that follows is refused with the second message.
  MainFrame->DicWnd->dictionary.SetPatNum(0);
  Click(kCreate);
  ASSERT_EQ(messages.Messages().size(), 2);
  EXPECT_TRUE(messages.Messages()[0].startsWith(
      QString::fromUtf8("Данное слово будет выбрано в качестве образца: \n x = ")));
  EXPECT_TRUE(messages.Messages()[0].endsWith(", PatNum = 1"));
  EXPECT_EQ(messages.Messages()[1].toStdString(), refusal::kNoPattern);

  // Empties the recorder so the English pass counts its messages from zero.
  messages.Clear();
  ASSERT_TRUE(UseEnglish(true));
  // The title is set again by hand; the checks expect the English title only after this call, and
  // the trailing "*" comes from the typed words, which are in no file.
  MainFrame->Documents().UpdateTitle();
  EXPECT_EQ(test_support::ShownTitle(*MainFrame).toStdString(),
            "Tesselo: recognition of a quasi-periodic sequence made of series of identical "
            "fragments*");
  test_support::RightClickWord(1);
  MainFrame->DicWnd->dictionary.SetPatNum(0);
  Click(kCreate);
  ASSERT_EQ(messages.Messages().size(), 2);
  // The English confirmation names the word by its number and its letters, "(3,16)".
  EXPECT_EQ(messages.Messages()[0].toStdString(),
            "Word 1 (3,16) is the pattern now: \"Create\" hides it in the series.");
  EXPECT_EQ(messages.Messages()[1].toStdString(),
            "No pattern is chosen: right-click a word of the dictionary to make it the pattern.\n"
            "no pattern among 2 words: give a pattern: right-click a word (the word's number), or "
            "give exactly one word (click its letters, or Edit > Add Word...).");
}

}  // namespace
}  // namespace tesselo
