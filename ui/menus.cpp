/*
 * Reads XPM pictures into bitmaps for image lists, and keeps menu item trees. Each item owns its
 * sub-items through raw pointers and deletes them when it is destroyed. Changes to one item's look
 * go to Changed, while added, removed or moved items climb to the root item, whose menu gets
 * StructureChanged. A main menu passes that on to its form. A pop-up menu creates its peer the
 * first time it pops up.
 */
#include "ui/menus.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <sstream>
#include <stdexcept>

#include "ui/forms.h"
#include "ui/peer.h"

namespace ui {

TImageList::TImageList(TComponent* owner) : TComponent(owner) {}

int TImageList::Add(const TBitmap& picture) {
    images_.push_back(picture);
    return Count() - 1;
}

int TImageList::AddXpm(const char* const* xpm, size_t count) { return Add(ReadXpm(xpm, count)); }

const TBitmap& TImageList::Bitmap(int index) const {
    if (index < 0 || index >= Count())
        throw EListError("Image index (" + std::to_string(index) + ") out of bounds");
    return images_[size_t(index)];
}

namespace {

// Every XPM parsing error ends here as std::invalid_argument with a reason.
[[noreturn]] void BadXpm(const std::string& why) { throw std::invalid_argument("Invalid XPM picture: " + why); }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Names and "none" match case-insensitively. For hex, each channel takes the first one or two
// digits of its third: "#FF8000" (n=2) gives 255,128,0, "#F80" (n=1) doubles each digit to
// 0xFF,0x88,0x00, and "#FFFF00000000" (n=4) keeps "FF","00","00".
TColor XpmColor(std::string spec) {
    std::string lower;
    for (char c : spec) lower += char(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "none") return clFuchsia;
    if (!spec.empty() && spec[0] == '#') {
        std::string h = spec.substr(1);
        for (char c : h)
            if (HexDigit(c) < 0) BadXpm("colour " + spec);
        // #RGB, #RRGGBB and #RRRRGGGGBBBB: the leading digits of each part.
        size_t n = h.size() / 3;
        // Rejects a bare "#" (n=0) and lengths such as 5 that do not split into three equal parts.
        if (n == 0 || h.size() % 3 != 0) BadXpm("colour " + spec);
        auto part = [&](size_t i) {
            int v = HexDigit(h[i * n]);
            int lo = n >= 2 ? HexDigit(h[i * n + 1]) : v;
            return uint8_t(v * 16 + lo);
        };
        return RGBToColor(part(0), part(1), part(2));
    }
    // Note that "green" maps to clLime.
    static const std::map<std::string, TColor> names = {
        {"black", clBlack}, {"white", clWhite}, {"red", clRed}, {"green", clLime},
        {"blue", clBlue},   {"yellow", clYellow}, {"gray", clGray}, {"grey", clGray},
    };
    auto it = names.find(lower);
    if (it == names.end()) BadXpm("colour " + spec);
    return it->second;
}

}  // namespace

// The header holds width, height, colour count and characters per pixel. Each must be positive,
// with cpp at most 4 and sides at most 4096.
TBitmap ReadXpm(const char* const* xpm, size_t count) {
    if (!xpm || count == 0 || !xpm[0]) BadXpm("no header");
    std::istringstream hs(xpm[0]);
    int w = 0, h = 0, ncolors = 0, cpp = 0;
    if (!(hs >> w >> h >> ncolors >> cpp) || w <= 0 || h <= 0 || ncolors <= 0 || cpp <= 0 || cpp > 4 ||
        w > 4096 || h > 4096)
        BadXpm("header");
    // Checks that every colour and row line lies within `count` before any is read. For example,
    // "16 16 4 1" needs 21 lines.
    if (count < 1 + size_t(ncolors) + size_t(h)) BadXpm("fewer lines than the header says");
    std::map<std::string, TColor> colors;
    for (int i = 0; i < ncolors; ++i) {
        const char* line = xpm[1 + i];
        // The first cpp characters are the pixel key. In the rest, words before the "c" key are
        // skipped.
        if (!line || std::strlen(line) < size_t(cpp)) BadXpm("colour line");
        std::string key(line, size_t(cpp));
        std::istringstream ls(line + cpp);
        std::string word, value;
        bool found = false;
        while (ls >> word) {
            if (word == "c") {
                // Colour names may hold blanks ("light gray"); take the rest
                // up to the next key letter.
                std::string part;
                value.clear();
                while (ls >> part) {
                    // Stops at the next XPM key, so a multi-word colour name ends there.
                    if (part == "m" || part == "s" || part == "g" || part == "g4") break;
                    if (!value.empty()) value += ' ';
                    value += part;
                }
                found = true;
                break;
            }
        }
        if (!found || value.empty()) BadXpm("colour line without c key");
        // A repeated key takes the colour of its later line.
        colors[key] = XpmColor(value);
    }
    TBitmap bmp(w, h);
    for (int y = 0; y < h; ++y) {
        const char* row = xpm[1 + ncolors + y];
        // A row shorter than w*cpp is rejected. Characters after that are ignored.
        if (!row || std::strlen(row) < size_t(w) * size_t(cpp)) BadXpm("short pixel row");
        for (int x = 0; x < w; ++x) {
            auto it = colors.find(std::string(row + size_t(x) * size_t(cpp), size_t(cpp)));
            if (it == colors.end()) BadXpm("unknown pixel key");
            bmp.Canvas().SetPixel(x, y, it->second);
        }
    }
    return bmp;
}

TBitmap ReadXpmText(const std::string& text) {
    // The quoted strings of the C source, in order.
    std::vector<std::string> strings;
    size_t i = 0;
    // Skip the comment that starts every XPM file.
    while (i < text.size()) {
        if (text.compare(i, 2, "/*") == 0) {
            size_t e = text.find("*/", i + 2);
            if (e == std::string::npos) break;
            i = e + 2;
        } else if (text[i] == '"') {
            size_t e = text.find('"', i + 1);
            if (e == std::string::npos) BadXpm("unterminated string");
            strings.push_back(text.substr(i + 1, e - i - 1));
            i = e + 1;
        } else {
            ++i;
        }
    }
    // The pointers point into `strings`, which lives until ReadXpm returns.
    std::vector<const char*> ptrs;
    for (auto& s : strings) ptrs.push_back(s.c_str());
    return ReadXpm(ptrs.data(), ptrs.size());
}

// ---------------------------------------------------------------------------

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

// BeginDestroy comes first so StructureChanged does nothing while sub-items go. Each deleted child
// removes itself from items_ through its parent's Remove, so the loop shrinks the vector until it
// is empty.
TMenuItem::~TMenuItem() {
    BeginDestroy();
    while (!items_.empty()) delete items_.back();
    if (parent_) parent_->Remove(this);
}

// Switching to or from "-" changes the item between text and separator, so it counts as a
// structure change.
void TMenuItem::SetCaption(const std::string& c) {
    if (c == caption_) return;
    bool wasLine = IsLine();
    caption_ = c;
    if (wasLine != IsLine()) StructureChanged();
    else Changed(chText);
}

void TMenuItem::SetChecked(bool v) {
    if (v == checked_) return;
    checked_ = v;
    Changed(chChecked);
}

void TMenuItem::SetEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    Changed(chEnabled);
}

void TMenuItem::SetVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    Changed(chVisible);
}

void TMenuItem::SetImageIndex(int i) {
    if (i == imageIndex_) return;
    imageIndex_ = i;
    Changed(chPicture);
}

void TMenuItem::Click() {
    if (enabled_ && OnClick) OnClick(this);
}

TMenuItem* TMenuItem::Items(int index) const {
    if (index < 0 || index >= Count())
        throw EListError("Menu index (" + std::to_string(index) + ") out of bounds");
    return items_[size_t(index)];
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

// An index equal to Count appends. The loop rejects inserting this item or any of its ancestors,
// which would make a cycle.
void TMenuItem::Insert(int index, TMenuItem* item) {
    if (!item) throw EInvalidOperation("Cannot insert a missing menu item");
    if (index < 0 || index > Count())
        throw EListError("Menu index (" + std::to_string(index) + ") out of bounds");
    for (TMenuItem* p = this; p; p = p->parent_)
        if (p == item) throw EInvalidOperation("A menu item cannot hold itself");
    // A moved item first leaves its old parent, which notifies that parent's menu.
    if (item->parent_) item->parent_->Remove(item);
    items_.insert(items_.begin() + index, item);
    item->parent_ = this;
    StructureChanged();
}

// An item that is not held here is ignored. The removed item is not freed, and its peer is
// dropped.
void TMenuItem::Remove(TMenuItem* item) {
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end()) return;
    items_.erase(it);
    item->parent_ = nullptr;
    item->SetPeer(nullptr);
    StructureChanged();
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : int(it - items_.begin());
}

// Only the root item has menu_, so a detached subtree gives nullptr.
TMenu* TMenuItem::Menu() const {
    const TMenuItem* r = this;
    while (r->parent_) r = r->parent_;
    return r->menu_;
}

void TMenuItem::StructureChanged() {
    if (Destroying()) return;
    if (TMenu* m = Menu())
        if (!m->Destroying()) m->StructureChanged();
}

// ---------------------------------------------------------------------------

TMenu::TMenu(TComponent* owner) : TComponent(owner), items_(new TMenuItem(nullptr)) { items_->menu_ = this; }

// BeginDestroy keeps the root item's deletion from calling back into the menu. SetImages(nullptr)
// unsubscribes from the image list so it cannot later write into the freed menu.
TMenu::~TMenu() {
    BeginDestroy();
    SetImages(nullptr);
    delete items_;
}

// The free notification clears images_ if the list is destroyed first. Its token is kept so the
// menu can unsubscribe.
void TMenu::SetImages(TImageList* list) {
    if (list == images_) return;
    if (images_) images_->RemoveFreeNotification(imagesNote_);
    images_ = list;
    imagesNote_ = 0;
    if (list) imagesNote_ = list->AddFreeNotification([this](TComponent*) { images_ = nullptr; });
    StructureChanged();
}

TMainMenu::TMainMenu(TComponent* owner) : TMenu(owner) {}

void TMainMenu::StructureChanged() {
    if (form_) form_->MenuChanged();
}

TPopupMenu::TPopupMenu(TComponent* owner) : TMenu(owner) {}

// The point is recorded and OnPopup runs even without a display. The peer is created once and
// reused, and Update(chVisible) asks it to show the menu.
void TPopupMenu::Popup(int32_t x, int32_t y) {
    PopupPoint = Point(x, y);
    if (OnPopup) OnPopup(this);
    if (TWidgetSet* ws = WidgetSet()) {
        if (!Peer()) SetPeer(ws->CreatePeer(*this));
        if (Peer()) Peer()->Update(chVisible);
    }
}

}  // namespace ui
