/*
 * Chooses the language of the program's texts. UseEnglish removes any translator it installed
 * before, then installs a fresh English one if asked. SpeaksEnglish reports whether that
 * translator is in place, and ProgramText looks every text up under one context, so texts come out
 * in English only while it is.
 */
#include "app/program_language.h"

#include <QCoreApplication>
#include <QTranslator>
#include <memory>
#include <string>

namespace tesselo {

namespace {

// The context every program text is translated in.
constexpr char kContext[] = "Tesselo";
constexpr char kEnglish[] = ":/translations/tesselo_en.qm";

// One static slot owns the installed translator, so a later UseEnglish can find it and remove it
// before installing another.
std::unique_ptr<QTranslator>& Installed() {
  static std::unique_ptr<QTranslator> translator;
  return translator;
}

}  // namespace

bool WantsProgramTexts(const QStringList& uiLanguages) {
  return !uiLanguages.isEmpty() && uiLanguages.front().startsWith(QStringLiteral("ru"));
}

bool UseEnglish(bool english) {
  std::unique_ptr<QTranslator>& installed = Installed();
  if (installed) {
    QCoreApplication::removeTranslator(installed.get());
    installed.reset();
  }
  if (!english) return false;
  auto translator = std::make_unique<QTranslator>();
  // A failed load leaves no translator installed, since the old one was already removed above, and
  // the caller hears false.
  if (!translator->load(QString::fromLatin1(kEnglish))) return false;
  QCoreApplication::installTranslator(translator.get());
  installed = std::move(translator);
  return true;
}

bool SpeaksEnglish() { return Installed() != nullptr; }

QString ProgramText(std::string_view source) {
  const std::string text(source);
  return QCoreApplication::translate(kContext, text.c_str());
}

}  // namespace tesselo
