#include "window/Unit1.h"

#include <QAction>
#include <QIcon>
#include <QPixmap>
#include <chrono>

#include "links/publisher_links.h"
#include "platform/ui/application.h"
#include "window/mirvel.xpm"

using mirvel::lookup::Column;
using mirvel::platform::TCloseAction;

namespace {

std::chrono::year_month_day ToCalendarDay(const QDate& date) {
  return std::chrono::year_month_day{std::chrono::year{date.year()},
                                     std::chrono::month{static_cast<unsigned>(date.month())},
                                     std::chrono::day{static_cast<unsigned>(date.day())}};
}

// Gives a control its component name, place and size within its parent.
template <class Control>
Control* Place(Control* control, const char* name, int left, int top, int width, int height) {
  control->setObjectName(QString::fromLatin1(name));
  control->setGeometry(left, top, width, height);
  return control;
}

QLabel* MakeLabel(QWidget* parent, const char* name, int left, int top, int width, int height,
                  const QString& text) {
  auto* label = Place(new QLabel(text, parent), name, left, top, width, height);
  label->setAccessibleName(text);
  return label;
}

// A result box, named for screen readers and tests by the text of its label.
QLineEdit* MakeBox(QWidget* parent, const char* name, int left, int top, int width, int height,
                   QLabel* label) {
  auto* box = Place(new QLineEdit(parent), name, left, top, width, height);
  box->setAccessibleName(label->text());
  label->setBuddy(box);
  return box;
}

QPushButton* MakeButton(QWidget* parent, const char* name, int left, int top, int width, int height,
                        const QString& caption) {
  auto* button = Place(new QPushButton(caption, parent), name, left, top, width, height);
  button->setAccessibleName(caption);
  button->setAutoDefault(false);
  button->setDefault(false);
  return button;
}

}  // namespace

QIcon ProgramIcon() { return QIcon(QPixmap(mirvel_xpm)); }

TForm1::TForm1(mirvel::platform::TApplication& application, const mirvel::platform::TClock& clock)
    : TForm(application), ADOQuery1("ADOQuery1", ADOConnection1), clock_(clock) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Mirvel"));
  setWindowIcon(ProgramIcon());
  // The window's font: the Chinese text in a font that draws it in the
  // simplified forms, twelve pixels to the glyph; "MS Sans Serif" where the
  // system has neither. A font the system has comes first, so that start-up
  // never searches the font database for a missing family's stand-in.
  QFont font;
  font.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                    QStringLiteral("MS Sans Serif")});
  font.setPixelSize(12);
  setFont(font);
  BuildMenu();
  BuildLayout();
  WireEvents();
  SetBounds(192, 114, 591, 375);
  Dispatch([this] { FormCreate(this); });
}

void TForm1::BuildMenu() {
  MainMenu1 = menuBar();
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  N1 = MainMenu1->addMenu(QStringLiteral("免费算命"));
  N1->setObjectName(QStringLiteral("N1"));
  N1->menuAction()->setObjectName(QStringLiteral("N1"));
  N2 = MainMenu1->addMenu(QStringLiteral("星座运程"));
  N2->setObjectName(QStringLiteral("N2"));
  N2->menuAction()->setObjectName(QStringLiteral("N2"));
  N3 = MainMenu1->addAction(QStringLiteral("周公解梦"));
  N3->setObjectName(QStringLiteral("N3"));
  N4 = N1->addAction(QStringLiteral("八字测算"));
  N4->setObjectName(QStringLiteral("N4"));
  N5 = N2->addAction(QStringLiteral("今日运程"));
  N5->setObjectName(QStringLiteral("N5"));
}

void TForm1::BuildLayout() {
  QWidget* form = ClientArea();
  Label1 = MakeLabel(form, "Label1", 8, 8, 72, 13, QStringLiteral("按日期查询："));
  DateTimePicker1 =
      Place(new mirvel::platform::TDateTimePicker(form), "DateTimePicker1", 88, 8, 186, 21);
  DateTimePicker1->setAccessibleName(Label1->text());
  Label1->setBuddy(DateTimePicker1);
  Button1 = MakeButton(form, "Button1", 336, 8, 75, 25, QStringLiteral("查询"));
  Panel1 = Place(new QFrame(form), "Panel1", 8, 40, 569, 273);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Button2 = MakeButton(form, "Button2", 440, 8, 75, 25, QStringLiteral("结婚吉日"));

  Label2 = MakeLabel(Panel1, "Label2", 8, 16, 36, 13, QStringLiteral("公历："));
  Label3 = MakeLabel(Panel1, "Label3", 288, 8, 36, 13, QStringLiteral("农历："));
  Label4 = MakeLabel(Panel1, "Label4", 8, 40, 36, 13, QStringLiteral("五行："));
  Label5 = MakeLabel(Panel1, "Label5", 288, 40, 36, 13, QStringLiteral("冲煞："));
  Label6 = MakeLabel(Panel1, "Label6", 8, 72, 60, 13, QStringLiteral("胎神占方："));
  label7 = MakeLabel(Panel1, "label7", 288, 72, 36, 13, QStringLiteral("岁次："));
  Label8 = MakeLabel(Panel1, "Label8", 8, 104, 60, 13, QStringLiteral("彭祖百忌："));
  Label9 = MakeLabel(Panel1, "Label9", 8, 136, 60, 13, QStringLiteral("凶神宜忌："));
  Label10 = MakeLabel(Panel1, "Label10", 8, 168, 60, 13, QStringLiteral("吉神宜趋："));
  Label11 = MakeLabel(Panel1, "Label11", 8, 200, 24, 13, QStringLiteral("宜："));
  Label12 = MakeLabel(Panel1, "Label12", 8, 240, 24, 13, QStringLiteral("忌："));

  Editgn = MakeBox(Panel1, "Editgn", 80, 8, 193, 21, Label2);
  Editnn = MakeBox(Panel1, "Editnn", 328, 8, 233, 21, Label3);
  Editwuxing = MakeBox(Panel1, "Editwuxing", 80, 40, 193, 21, Label4);
  Editcong = MakeBox(Panel1, "Editcong", 328, 40, 233, 21, Label5);
  Edittszf = MakeBox(Panel1, "Edittszf", 80, 72, 193, 21, Label6);
  Editsuici = MakeBox(Panel1, "Editsuici", 328, 72, 233, 21, label7);
  Editpzbj = MakeBox(Panel1, "Editpzbj", 80, 104, 481, 21, Label8);
  Editxsyj = MakeBox(Panel1, "Editxsyj", 80, 136, 481, 21, Label9);
  Editjsyq = MakeBox(Panel1, "Editjsyq", 80, 168, 481, 21, Label10);
  Edityi = MakeBox(Panel1, "Edityi", 80, 200, 481, 21, Label11);
  Editji = MakeBox(Panel1, "Editji", 80, 232, 481, 21, Label12);

  // The tab order: the form's controls, the panel's boxes in place of the panel.
  QWidget* const chain[] = {DateTimePicker1, Button1,  Editgn,    Editnn,   Editwuxing,
                            Editcong,        Edittszf, Editsuici, Editpzbj, Editxsyj,
                            Editjsyq,        Edityi,   Editji,    Button2};
  for (std::size_t i = 1; i < std::size(chain); ++i) setTabOrder(chain[i - 1], chain[i]);
  DateTimePicker1->setFocus();
  FitScrollRange();
}

void TForm1::WireEvents() {
  OnClick(Button1, [this](QObject* sender) { Button1Click(sender); });
  OnClick(Button2, [this](QObject* sender) { Button2Click(sender); });
  OnClick(N3, [this](QObject* sender) { N3Click(sender); });
  OnClick(N4, [this](QObject* sender) { N4Click(sender); });
  OnClick(N5, [this](QObject* sender) { N5Click(sender); });
  OnClose([this](QObject* sender, TCloseAction& action) { FormClose(sender, action); });
}

QLineEdit* TForm1::ResultBox(Column column) const {
  switch (column) {
    case Column::gn: return Editgn;
    case Column::nn: return Editnn;
    case Column::wuhang: return Editwuxing;
    case Column::cong: return Editcong;
    case Column::tszf: return Edittszf;
    case Column::suici: return Editsuici;
    case Column::pzbj: return Editpzbj;
    case Column::xsyq: return Editxsyj;
    case Column::jsyq: return Editjsyq;
    case Column::yi: return Edityi;
    case Column::ji: return Editji;
  }
  return nullptr;
}

void TForm1::ShowText(Column column, const std::string& text) {
  QLineEdit* box = ResultBox(column);
  box->setText(QString::fromStdString(text));
  box->setCursorPosition(0);  // a long value shows from its start
}

void TForm1::FormCreate(QObject* /*Sender*/) {
  mirvel::lookup::ConfigureStore(ADOConnection1, Application().ProgramDirectory().toStdString());
  // The clock is read once, so the key and the selector always name the same day.
  const QDate today = clock_.Now().date();
  const std::string key = mirvel::lookup::DayKey(ToCalendarDay(today));
  DateTimePicker1->setDate(today);
  mirvel::lookup::ShowDayEntry(mirvel::lookup::ReadDayEntry(ADOQuery1, key), *this);
}

void TForm1::Button1Click(QObject* /*Sender*/) {
  mirvel::lookup::LookupDay(ADOQuery1, ToCalendarDay(DateTimePicker1->date()), *this);
}

void TForm1::N4Click(QObject* /*Sender*/) {
  mirvel::links::OpenPublisherPage(this, mirvel::links::BaziPage);
}

void TForm1::N5Click(QObject* /*Sender*/) {
  mirvel::links::OpenPublisherPage(this, mirvel::links::HoroscopePage);
}

void TForm1::N3Click(QObject* /*Sender*/) {
  mirvel::links::OpenPublisherPage(this, mirvel::links::DreamPage);
}

void TForm1::FormClose(QObject* /*Sender*/, TCloseAction& /*Action*/) {
  mirvel::links::OpenPublisherPage(this, mirvel::links::WeddingDaysPage);
}

void TForm1::Button2Click(QObject* /*Sender*/) {
  mirvel::links::OpenPublisherPage(this, mirvel::links::WeddingDaysPage);
}
