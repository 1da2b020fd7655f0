#include "app/shell/login_page_script.hpp"

#include "app/shell/page_channel.hpp"

namespace app::shell {

namespace {

constexpr std::string_view kProductName = "VEXORANE";

// Two timers per document, both ending with it: the name replacement every 50 ms (off for an
// empty name, whose replacement would never end), and up to 61 fill attempts 250 ms apart, the
// last filling one followed by a single click 400 ms later.
constexpr std::string_view kScript = R"JS((() => {
  "use strict";
  const code = @CODE@;
  const appName = @APP_NAME@;
  const productName = @PRODUCT@;
  // The browser's own setter, taken before the page can wrap it: scripts of the page that
  // track the field's own value property see the change as the user's.
  const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set;

  if (appName !== "") {
    const replaced = (text) => text.split(appName).join(productName);
    setInterval(() => {
      if (document.title.includes(appName)) document.title = replaced(document.title);
      const body = document.body;
      if (!body) return;
      const walker = document.createTreeWalker(body, NodeFilter.SHOW_TEXT);
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        if (node.nodeValue.includes(appName)) node.nodeValue = replaced(node.nodeValue);
      }
    }, 50);
  }

  const first = (id, selectors) => {
    const byId = document.getElementById(id);
    if (byId) return byId;
    for (const selector of selectors) {
      const found = document.querySelector(selector);
      if (found) return found;
    }
    return null;
  };
  const fill = () => {
    const field = first("otc", ['input[name="otc"]', 'input[type="tel"]']);
    if (!field) return false;
    setValue.call(field, code);
    field.dispatchEvent(new Event("input", { bubbles: true }));
    field.dispatchEvent(new Event("change", { bubbles: true }));
    const button = first("idSIButton9", ['input[type="submit"]', 'button[type="submit"]']);
    if (!button) return false;
    setTimeout(() => button.click(), 400);
    return true;
  };
  let attempts = 0;
  const timer = setInterval(() => {
    attempts += 1;
    let filled = false;
    try {
      filled = fill();
    } catch (error) {
      filled = false;  // a field that is no input element
    }
    if (filled || attempts > 60) clearInterval(timer);
  }, 250);
})();
)JS";

// Replaces the marker at or after `from` and answers where the search goes on, so that a value
// holding another marker's text is never searched again.
std::size_t replace_marker(std::string& script, std::size_t from, std::string_view marker,
                           const std::string& value) {
    auto at = script.find(marker, from);
    if (at == std::string::npos) return from;
    script.replace(at, marker.size(), value);
    return at + value.size();
}

}  // namespace

std::string clean_user_code(std::string_view code) {
    std::string out;
    for (char c : code)
        if (c != '"' && c != '<' && c != '\\' && c != '\n') out += c;
    return out;
}

std::string login_page_script(std::string_view cleaned_code, std::string_view app_name) {
    std::string script(kScript);
    // Escaped as well: a character the cleaning keeps (a carriage return, say) cannot end the
    // constant either.
    std::size_t at = replace_marker(script, 0, "@CODE@", js_string_literal(cleaned_code));
    at = replace_marker(script, at, "@APP_NAME@", js_string_literal(app_name));
    replace_marker(script, at, "@PRODUCT@", js_string_literal(kProductName));
    return script;
}

}  // namespace app::shell
