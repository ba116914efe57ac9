// The layout of Form1: the window itself, its controls (name, kind, parent,
// bounds, caption, tab order, the control a label names) and its menu. TForm1
// is built from these tables; the window's tests read them.
#pragma once

#include <array>
#include <string_view>

#include "platform/ui/components.h"

namespace mirvel::window {

using platform::TBounds;
using platform::TControlKind;

inline constexpr std::string_view kFormName = "Form1";
inline constexpr std::string_view kFormCaption = "Mirvel";
// The outer frame on the screen: a fixed place, not centred.
inline constexpr TBounds kFormBounds{192, 114, 591, 375};

struct TLayoutRow {
  std::string_view Name;
  TControlKind Kind;
  std::string_view Parent;
  TBounds Bounds;
  std::string_view Caption;  // a label's or button's text
  int TabOrder;              // within the parent; -1: not a tab stop
  std::string_view Names;    // for a label: the control it stands before
};

// In the order the window makes them: parents before their controls.
inline constexpr std::array<TLayoutRow, 27> kForm1Layout{{
    {"Label1", TControlKind::Label, "Form1", {8, 8, 72, 13}, "按日期查询：", -1, "DateTimePicker1"},
    {"DateTimePicker1", TControlKind::DateTimePicker, "Form1", {88, 8, 186, 21}, "", 0, ""},
    {"Button1", TControlKind::Button, "Form1", {336, 8, 75, 25}, "查询", 1, ""},
    {"Panel1", TControlKind::Panel, "Form1", {8, 40, 569, 273}, "", 2, ""},
    {"Button2", TControlKind::Button, "Form1", {440, 8, 75, 25}, "结婚吉日", 3, ""},
    {"Label2", TControlKind::Label, "Panel1", {8, 16, 36, 13}, "公历：", -1, "Editgn"},
    {"Label3", TControlKind::Label, "Panel1", {288, 8, 36, 13}, "农历：", -1, "Editnn"},
    {"Label4", TControlKind::Label, "Panel1", {8, 40, 36, 13}, "五行：", -1, "Editwuxing"},
    {"Label5", TControlKind::Label, "Panel1", {288, 40, 36, 13}, "冲煞：", -1, "Editcong"},
    {"Label6", TControlKind::Label, "Panel1", {8, 72, 60, 13}, "胎神占方：", -1, "Edittszf"},
    {"label7", TControlKind::Label, "Panel1", {288, 72, 36, 13}, "岁次：", -1, "Editsuici"},
    {"Label8", TControlKind::Label, "Panel1", {8, 104, 60, 13}, "彭祖百忌：", -1, "Editpzbj"},
    {"Label9", TControlKind::Label, "Panel1", {8, 136, 60, 13}, "凶神宜忌：", -1, "Editxsyj"},
    {"Label10", TControlKind::Label, "Panel1", {8, 168, 60, 13}, "吉神宜趋：", -1, "Editjsyq"},
    {"Label11", TControlKind::Label, "Panel1", {8, 200, 24, 13}, "宜：", -1, "Edityi"},
    {"Label12", TControlKind::Label, "Panel1", {8, 240, 24, 13}, "忌：", -1, "Editji"},
    {"Editgn", TControlKind::Edit, "Panel1", {80, 8, 193, 21}, "", 0, ""},
    {"Editnn", TControlKind::Edit, "Panel1", {328, 8, 233, 21}, "", 1, ""},
    {"Editwuxing", TControlKind::Edit, "Panel1", {80, 40, 193, 21}, "", 2, ""},
    {"Editcong", TControlKind::Edit, "Panel1", {328, 40, 233, 21}, "", 3, ""},
    {"Edittszf", TControlKind::Edit, "Panel1", {80, 72, 193, 21}, "", 4, ""},
    {"Editsuici", TControlKind::Edit, "Panel1", {328, 72, 233, 21}, "", 5, ""},
    {"Editpzbj", TControlKind::Edit, "Panel1", {80, 104, 481, 21}, "", 6, ""},
    {"Editxsyj", TControlKind::Edit, "Panel1", {80, 136, 481, 21}, "", 7, ""},
    {"Editjsyq", TControlKind::Edit, "Panel1", {80, 168, 481, 21}, "", 8, ""},
    {"Edityi", TControlKind::Edit, "Panel1", {80, 200, 481, 21}, "", 9, ""},
    {"Editji", TControlKind::Edit, "Panel1", {80, 232, 481, 21}, "", 10, ""},
}};

struct TMenuRow {
  std::string_view Name;
  std::string_view Parent;  // empty: an entry of the menu bar
  std::string_view Caption;
};

// The menu bar MainMenu1: N1 and N2 open one-item popups; N3 is a command on the bar.
inline constexpr std::string_view kMenuName = "MainMenu1";
inline constexpr std::array<TMenuRow, 5> kForm1Menu{{
    {"N1", "", "免费算命"},
    {"N2", "", "星座运程"},
    {"N3", "", "周公解梦"},
    {"N4", "N1", "八字测算"},
    {"N5", "N2", "今日运程"},
}};

}  // namespace mirvel::window
