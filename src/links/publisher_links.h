// The publisher's web pages: the path and query of each page the window opens,
// and OpenPublisherPage, which hands a page's address to the application's
// shell call (the desktop's opener).
// Every query is the bare referral tag of this program, with no "=".
#pragma once

#include <string>
#include <string_view>

#include "links/publisher_site.h"

namespace mirvel::platform {
class TForm;
}

namespace mirvel::links {

// The link table, by the trigger that opens each page.
inline constexpr std::string_view BaziPage = "/sm/index.asp?mirvel";          // N4 "八字测算"
inline constexpr std::string_view HoroscopePage = "/astro/index.asp?mirvel";  // N5 "今日运程"
inline constexpr std::string_view DreamPage = "/chouqian/zgjm.asp?mirvel";    // N3 "周公解梦"
inline constexpr std::string_view WeddingDaysPage =
    "/yuce/mirvel.asp?mirvel";  // Button2 "结婚吉日", closing

// PublisherSite followed directly by `path`.
std::string PageAddress(std::string_view path);

// Opens the page at `path` on behalf of the main window `owner`; whether a
// browser took it is not looked at.
void OpenPublisherPage(platform::TForm& owner, std::string_view path);

}  // namespace mirvel::links
