// Controls whose behaviour differs from Qt's own widget of the same kind.
#pragma once

#include <QDateEdit>

namespace mirvel::platform {

// The date selector: a drop-down calendar in date mode showing the date in the
// locale's short format. Tab leaves it for the next control (Qt's date edit
// would step through its sections); the arrow keys move between sections.
class TDateTimePicker : public QDateEdit {
 public:
  explicit TDateTimePicker(QWidget* parent);

 protected:
  bool event(QEvent* event) override;
};

}  // namespace mirvel::platform
