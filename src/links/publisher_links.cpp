#include "links/publisher_links.h"

#include "platform/ui/application.h"
#include "platform/ui/components.h"

namespace mirvel::links {

std::string PageAddress(std::string_view path) {
  std::string address;
  address.reserve(PublisherSite.size() + path.size());
  address.append(PublisherSite).append(path);
  return address;
}

void OpenPublisherPage(platform::TForm& owner, std::string_view path) {
  // No browser, or one that fails, is not the program's concern.
  static_cast<void>(owner.Application().ShellOpen(&owner, PageAddress(path)));
}

}  // namespace mirvel::links
