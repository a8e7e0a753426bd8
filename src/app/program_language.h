#pragma once
#include <QString>
#include <QStringList>
#include <string_view>

class QCoreApplication;

namespace tesselo {

// The program's own texts are its source texts, shown as they are where the person's language
// is Russian; every other language gets the English translation, made from
// translations/tesselo_en.ts when the program is built and kept inside it.

// Whether the languages a person reads, most preferred first (QLocale's uiLanguages, which the
// LANGUAGE, LC_ALL, LC_MESSAGES and LANG variables choose), ask for the program's own texts.
bool WantsProgramTexts(const QStringList& uiLanguages);

// Installs the English translation on the application, or removes it when `english` is false.
// Returns whether the program now speaks English.
bool UseEnglish(bool english);

// Whether the English translation is installed.
bool SpeaksEnglish();

// A text of the program (UTF-8), in the language it speaks.
QString ProgramText(std::string_view source);

}  // namespace tesselo
