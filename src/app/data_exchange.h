#pragma once
#include <QString>

class QWidget;

namespace tesselo {

// The prompts of the dialogs' data exchange; a prompt about a named field ends with it, as
// in "Please enter an integer for T_min.".
namespace exchange_prompts {
inline constexpr char kInteger[] = "Please enter an integer";
inline constexpr char kIntegerRange[] = "Please enter an integer between %1 and %2";
}  // namespace exchange_prompts

// One exchange between a dialog's controls and its members, in either direction. Saving
// reads each control into its member and checks it; the first failure shows its prompt,
// gives the control the focus and turns the steps after it into no-ops, so the members
// after it keep their contents. Loading writes the members into the controls.
class DataExchange {
 public:
  explicit DataExchange(bool saveAndValidate) : save_(saveAndValidate) {}

  // `fieldName` names the field in its prompts ("T_min", "the noise level"); a field without
  // a name gets the prompts without one.
  DataExchange& Int(QWidget* control, int& member, const QString& fieldName = {});
  // Checks the value that was just read into a member; it stays stored even when out of
  // range. The prompt names the field of the last Int.
  DataExchange& MinMax(int value, int min, int max);
  DataExchange& Text(QWidget* control, QString& member);

  bool Succeeded() const { return !failed_; }

 private:
  // Shows the prompt, ended by the last field's name when it has one.
  void Fail(const QString& prompt);

  bool save_;
  bool failed_ = false;
  QWidget* lastControl_ = nullptr;
  QString lastFieldName_;
};

}  // namespace tesselo
