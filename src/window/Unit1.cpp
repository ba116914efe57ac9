#include "window/Unit1.h"

#include <stdexcept>
#include <string_view>

#include "links/publisher_links.h"
#include "platform/ui/application.h"
#include "window/Form1Layout.h"
#include "window/mirvel.xpm"

using mirvel::lookup::Column;
using mirvel::platform::TCloseAction;
using mirvel::platform::TControlKind;

mirvel::platform::TIcon ProgramIcon() { return {mirvel_xpm, 1}; }

// The window's font: the Chinese text in a font that draws it in the
// simplified forms, twelve pixels to the glyph; "MS Sans Serif" where the
// system has neither. A font the system has comes first, so that start-up
// never searches the font database for a missing family's stand-in. (The
// Win32 widget set draws with the system's dialog font at this height, which
// is the simplified-Chinese face on Chinese Windows.)
mirvel::platform::TFont FormFont() {
  return {{"WenQuanYi Micro Hei", "Noto Sans CJK SC", "MS Sans Serif"}, 12};
}

TForm1::TForm1(mirvel::platform::TApplication& application, const mirvel::platform::TClock& clock)
    : TForm(application, std::string(mirvel::window::kFormName)),
      ADOQuery1("ADOQuery1", ADOConnection1),
      clock_(clock) {
  SetCaption(mirvel::window::kFormCaption);
  SetIcon(ProgramIcon());
  SetFont(FormFont());
  BuildMenu();
  BuildLayout();
  WireEvents();
  SetBounds(mirvel::window::kFormBounds);
  Dispatch([this] { FormCreate(this); });
}

void TForm1::BuildMenu() {
  MainMenu1 = &CreateMenu(std::string(mirvel::window::kMenuName));
  for (const auto& row : mirvel::window::kForm1Menu) {
    if (row.Parent.empty())
      MainMenu1->Add(std::string(row.Name), std::string(row.Caption));
    else
      MainMenu1->Find(row.Parent)->Add(std::string(row.Name), std::string(row.Caption));
  }
  N1 = MainMenu1->Find("N1");
  N2 = MainMenu1->Find("N2");
  N3 = MainMenu1->Find("N3");
  N4 = MainMenu1->Find("N4");
  N5 = MainMenu1->Find("N5");
  UpdateMenu();
}

void TForm1::BuildLayout() {
  using mirvel::platform::TWinControl;
  for (const auto& row : mirvel::window::kForm1Layout) {
    TWinControl& parent =
        row.Parent == mirvel::window::kFormName ? *this : Find<TWinControl>(row.Parent);
    CreateControl(row.Kind, std::string(row.Name), parent, row.Bounds, std::string(row.Caption))
        .SetTabOrder(row.TabOrder);
  }
  // Each label names the control it stands before, for screen readers.
  for (const auto& row : mirvel::window::kForm1Layout)
    if (!row.Names.empty())
      Find<mirvel::platform::TLabel>(row.Name).SetFocusControl(*FindControl(row.Names));

  DateTimePicker1 = &Find<mirvel::platform::TDateTimePicker>("DateTimePicker1");
  Label1 = &Find<mirvel::platform::TLabel>("Label1");
  Button1 = &Find<mirvel::platform::TButton>("Button1");
  Panel1 = &Find<mirvel::platform::TPanel>("Panel1");
  Label2 = &Find<mirvel::platform::TLabel>("Label2");
  Editgn = &Find<mirvel::platform::TEdit>("Editgn");
  Label3 = &Find<mirvel::platform::TLabel>("Label3");
  Editnn = &Find<mirvel::platform::TEdit>("Editnn");
  Label4 = &Find<mirvel::platform::TLabel>("Label4");
  Editwuxing = &Find<mirvel::platform::TEdit>("Editwuxing");
  Label5 = &Find<mirvel::platform::TLabel>("Label5");
  Editcong = &Find<mirvel::platform::TEdit>("Editcong");
  Label6 = &Find<mirvel::platform::TLabel>("Label6");
  Edittszf = &Find<mirvel::platform::TEdit>("Edittszf");
  label7 = &Find<mirvel::platform::TLabel>("label7");
  Editsuici = &Find<mirvel::platform::TEdit>("Editsuici");
  Label8 = &Find<mirvel::platform::TLabel>("Label8");
  Editpzbj = &Find<mirvel::platform::TEdit>("Editpzbj");
  Label9 = &Find<mirvel::platform::TLabel>("Label9");
  Editxsyj = &Find<mirvel::platform::TEdit>("Editxsyj");
  Label10 = &Find<mirvel::platform::TLabel>("Label10");
  Editjsyq = &Find<mirvel::platform::TEdit>("Editjsyq");
  Label11 = &Find<mirvel::platform::TLabel>("Label11");
  Edityi = &Find<mirvel::platform::TEdit>("Edityi");
  Label12 = &Find<mirvel::platform::TLabel>("Label12");
  Editji = &Find<mirvel::platform::TEdit>("Editji");
  Button2 = &Find<mirvel::platform::TButton>("Button2");

  ApplyTabOrder();
  DateTimePicker1->SetFocus();
}

void TForm1::WireEvents() {
  Button1->OnClick([this](TObject* sender) { Button1Click(sender); });
  Button2->OnClick([this](TObject* sender) { Button2Click(sender); });
  N3->OnClick([this](TObject* sender) { N3Click(sender); });
  N4->OnClick([this](TObject* sender) { N4Click(sender); });
  N5->OnClick([this](TObject* sender) { N5Click(sender); });
  OnClose([this](TObject* sender, TCloseAction& action) { FormClose(sender, action); });
}

namespace {

// The result box of a column is the box named by the label that reads the
// column's caption and a colon ("公历：" stands before Editgn).
constexpr std::string_view ResultBoxName(Column column) {
  constexpr std::string_view kColon = "：";
  const std::string_view caption = mirvel::almanac::labelOf(column);
  for (const auto& row : mirvel::window::kForm1Layout)
    if (row.Kind == TControlKind::Label && row.Caption.size() == caption.size() + kColon.size() &&
        row.Caption.starts_with(caption) && row.Caption.ends_with(kColon))
      return row.Names;
  throw std::logic_error("no label of the window reads the column's caption");
}

// Every column has a box of its own, and it is an edit box of the layout.
static_assert([] {
  for (const auto& a : mirvel::almanac::kColumns) {
    bool isEdit = false;
    for (const auto& row : mirvel::window::kForm1Layout)
      if (row.Name == ResultBoxName(a.column)) isEdit = row.Kind == TControlKind::Edit;
    if (!isEdit) return false;
    for (const auto& b : mirvel::almanac::kColumns)
      if (a.column != b.column && ResultBoxName(a.column) == ResultBoxName(b.column)) return false;
  }
  return true;
}());

}  // namespace

mirvel::platform::TEdit* TForm1::ResultBox(Column column) const {
  return &Find<mirvel::platform::TEdit>(ResultBoxName(column));
}

void TForm1::ShowText(Column column, const std::string& text) { ResultBox(column)->SetText(text); }

void TForm1::FormCreate(TObject* /*Sender*/) {
  mirvel::lookup::ConfigureStore(ADOConnection1, Application().ProgramDirectory());
  // The clock is read once, so the key and the selector always name the same day.
  const std::chrono::year_month_day today = mirvel::platform::DateOf(clock_.Now());
  const std::string key = mirvel::lookup::DayKey(today);
  DateTimePicker1->SetDate(today);
  mirvel::lookup::ShowDayEntry(mirvel::lookup::ReadDayEntry(ADOQuery1, key), *this);
}

void TForm1::Button1Click(TObject* /*Sender*/) {
  mirvel::lookup::LookupDay(ADOQuery1, DateTimePicker1->Date(), *this);
}

void TForm1::N4Click(TObject* /*Sender*/) {
  mirvel::links::OpenPublisherPage(*this, mirvel::links::BaziPage);
}

void TForm1::N5Click(TObject* /*Sender*/) {
  mirvel::links::OpenPublisherPage(*this, mirvel::links::HoroscopePage);
}

void TForm1::N3Click(TObject* /*Sender*/) {
  mirvel::links::OpenPublisherPage(*this, mirvel::links::DreamPage);
}

void TForm1::FormClose(TObject* /*Sender*/, TCloseAction& /*Action*/) {
  mirvel::links::OpenPublisherPage(*this, mirvel::links::WeddingDaysPage);
}

void TForm1::Button2Click(TObject* /*Sender*/) {
  mirvel::links::OpenPublisherPage(*this, mirvel::links::WeddingDaysPage);
}
