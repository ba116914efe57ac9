// Unit1: the main window Form1 of class TForm1.
//
// How data flows: FormCreate gives the almanac store its settings (the file
// data/mirvel.dat beside the program), reads the clock once, sets the date
// selector and shows today's entry; Button1Click ("查询") shows the entry of
// the selector's date. Both go through the day lookup (lookup/day_lookup.h),
// which reads the row through ADOConnection1/ADOQuery1 and puts its eleven
// values into the result boxes through ShowText. The menu items, "结婚吉日"
// and closing the window open publisher pages (links/publisher_links.h).
// Every handler runs under the form's dispatch: a failure is shown in the
// application's error box and the program goes on.
#pragma once

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <string>

#include "lookup/day_lookup.h"
#include "platform/data/database.h"
#include "platform/ui/clock.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

// The program's icon, 32 by 32 pixels in fewer than 256 colours.
QIcon ProgramIcon();

class TForm1 : public mirvel::platform::TForm, public mirvel::lookup::ResultBoxes {
 public:
  // Builds the window from its layout, then runs FormCreate; a failure of
  // FormCreate is shown before the window is.
  explicit TForm1(mirvel::platform::TApplication& application,
                  const mirvel::platform::TClock& clock = mirvel::platform::SystemClock());

  // The components, in the window's declaration order; the window owns them.
  mirvel::platform::TDateTimePicker* DateTimePicker1;
  QLabel* Label1;
  QPushButton* Button1;
  mirvel::platform::TADOConnection ADOConnection1;
  mirvel::platform::TADOQuery ADOQuery1;
  QMenuBar* MainMenu1;
  QMenu* N1;
  QMenu* N2;
  QAction* N3;
  QAction* N4;
  QAction* N5;
  QFrame* Panel1;
  QLabel* Label2;
  QLineEdit* Editgn;
  QLabel* Label3;
  QLineEdit* Editnn;
  QLabel* Label4;
  QLineEdit* Editwuxing;
  QLabel* Label5;
  QLineEdit* Editcong;
  QLabel* Label6;
  QLineEdit* Edittszf;
  QLabel* label7;
  QLineEdit* Editsuici;
  QLabel* Label8;
  QLineEdit* Editpzbj;
  QLabel* Label9;
  QLineEdit* Editxsyj;
  QLabel* Label10;
  QLineEdit* Editjsyq;
  QLabel* Label11;
  QLineEdit* Edityi;
  QLabel* Label12;
  QLineEdit* Editji;
  QPushButton* Button2;

  // The handlers, in declaration order.
  void FormCreate(QObject* Sender);
  void Button1Click(QObject* Sender);
  void N4Click(QObject* Sender);
  void N5Click(QObject* Sender);
  void N3Click(QObject* Sender);
  void FormClose(QObject* Sender, mirvel::platform::TCloseAction& Action);
  void Button2Click(QObject* Sender);

  // The result box of each column.
  QLineEdit* ResultBox(mirvel::lookup::Column column) const;
  void ShowText(mirvel::lookup::Column column, const std::string& text) override;

 private:
  void BuildLayout();
  void BuildMenu();
  void WireEvents();

  const mirvel::platform::TClock& clock_;
};
