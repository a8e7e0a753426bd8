// The GUI tests run headless: without a display of their own they draw off screen.
#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include "app/program_language.h"
#include "app/tesselo_app.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  tesselo::CTesseloApp app(argc, argv);
  // The program's own texts, which the tests pin; the English ones are tested where asked for.
  tesselo::UseEnglish(false);
  // Tests close frames without ending the application.
  app.setQuitOnLastWindowClosed(false);
  // The program's settings (its recent files) go to a folder of the tests' own.
  const QTemporaryDir settings;
  QSettings::setDefaultFormat(QSettings::IniFormat);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
