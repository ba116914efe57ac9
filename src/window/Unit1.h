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
//
// The window is made of the toolkit-neutral components of platform/ui from the
// tables of window/Form1Layout.h; the widget set bound at start-up draws it.
#pragma once

#include <string>

#include "lookup/day_lookup.h"
#include "platform/data/database.h"
#include "platform/ui/clock.h"
#include "platform/ui/components.h"

// The program's icon: 32 by 32 pixels in fewer than 256 colours; also the
// executable's icon resource number 1 on Windows.
mirvel::platform::TIcon ProgramIcon();

// The window's font.
mirvel::platform::TFont FormFont();

class TForm1 : public mirvel::platform::TForm, public mirvel::lookup::ResultBoxes {
 public:
  using TObject = mirvel::platform::TObject;

  // Builds the window from its layout, then runs FormCreate; a failure of
  // FormCreate is shown before the window is.
  explicit TForm1(mirvel::platform::TApplication& application,
                  const mirvel::platform::TClock& clock = mirvel::platform::SystemClock());

  // The components, in the window's declaration order; the window owns them.
  mirvel::platform::TDateTimePicker* DateTimePicker1;
  mirvel::platform::TLabel* Label1;
  mirvel::platform::TButton* Button1;
  mirvel::platform::TADOConnection ADOConnection1;
  mirvel::platform::TADOQuery ADOQuery1;
  mirvel::platform::TMainMenu* MainMenu1;
  mirvel::platform::TMenuItem* N1;
  mirvel::platform::TMenuItem* N2;
  mirvel::platform::TMenuItem* N3;
  mirvel::platform::TMenuItem* N4;
  mirvel::platform::TMenuItem* N5;
  mirvel::platform::TPanel* Panel1;
  mirvel::platform::TLabel* Label2;
  mirvel::platform::TEdit* Editgn;
  mirvel::platform::TLabel* Label3;
  mirvel::platform::TEdit* Editnn;
  mirvel::platform::TLabel* Label4;
  mirvel::platform::TEdit* Editwuxing;
  mirvel::platform::TLabel* Label5;
  mirvel::platform::TEdit* Editcong;
  mirvel::platform::TLabel* Label6;
  mirvel::platform::TEdit* Edittszf;
  mirvel::platform::TLabel* label7;
  mirvel::platform::TEdit* Editsuici;
  mirvel::platform::TLabel* Label8;
  mirvel::platform::TEdit* Editpzbj;
  mirvel::platform::TLabel* Label9;
  mirvel::platform::TEdit* Editxsyj;
  mirvel::platform::TLabel* Label10;
  mirvel::platform::TEdit* Editjsyq;
  mirvel::platform::TLabel* Label11;
  mirvel::platform::TEdit* Edityi;
  mirvel::platform::TLabel* Label12;
  mirvel::platform::TEdit* Editji;
  mirvel::platform::TButton* Button2;

  // The handlers, in declaration order.
  void FormCreate(TObject* Sender);
  void Button1Click(TObject* Sender);
  void N4Click(TObject* Sender);
  void N5Click(TObject* Sender);
  void N3Click(TObject* Sender);
  void FormClose(TObject* Sender, mirvel::platform::TCloseAction& Action);
  void Button2Click(TObject* Sender);

  // The result box of each column.
  mirvel::platform::TEdit* ResultBox(mirvel::lookup::Column column) const;
  void ShowText(mirvel::lookup::Column column, const std::string& text) override;

 private:
  void BuildLayout();
  void BuildMenu();
  void WireEvents();

  const mirvel::platform::TClock& clock_;
};
