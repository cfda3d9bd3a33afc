/*
 * Builds an ownership tree of components and a list of text lines that reports its changes. A
 * component registers with its owner when constructed. Destroying it sends its free notifications,
 * then deletes its children newest first, then detaches it from its owner; each child's destructor
 * shrinks its owner's list. TStrings passes every change through Modified, which calls OnChange at
 * once or defers one call to the outermost EndUpdate.
 */
#include "ui/classes.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "ui/peer.h"

namespace ui {

TComponent::TComponent(TComponent* owner) {
    if (owner) owner->Insert(this);
}

// Notifications run while the children and the peer still exist. The owner is told last, which is
// how its DestroyComponents loop sees this component leave its list.
TComponent::~TComponent() {
    BeginDestroy();
    DestroyComponents();
    peer_.reset();
    if (owner_) owner_->Remove(this);
}

void TComponent::BeginDestroy() {
    // This runs at most once, because derived destructors call it before this one does.
    if (destroying_) return;
    destroying_ = true;
    // The list is taken out first, so a callback that adds or removes notifications cannot disturb
    // the loop. Empty callbacks are skipped.
    auto notes = std::move(freeNotify_);
    freeNotify_.clear();
    for (auto& [id, fn] : notes)
        if (fn) fn(this);
}

void TComponent::DestroyComponents() {
    // Each pass takes the last entry and relies on that child's destructor calling Remove; a child
    // left in the list would be deleted again.
    while (!components_.empty()) {
        TComponent* c = components_.back();
        // The component removes itself from the list while it is freed.
        delete c;
    }
}

void TComponent::Insert(TComponent* c) {
    components_.push_back(c);
    c->owner_ = this;
}

void TComponent::Remove(TComponent* c) {
    auto it = std::find(components_.begin(), components_.end(), c);
    if (it != components_.end()) components_.erase(it);
    c->owner_ = nullptr;
}

void TComponent::SetName(const std::string& name) {
    if (name == name_) return;
    // Only the owner's other components are searched, so components with different owners may
    // share a name, and an unowned component accepts any name.
    if (!name.empty() && owner_) {
        TComponent* other = owner_->FindComponent(name);
        if (other && other != this)
            throw EInvalidOperation("A component named " + name + " already exists");
    }
    name_ = name;
}

TComponent* TComponent::Components(int index) const {
    if (index < 0 || index >= ComponentCount())
        throw EListError("Component index (" + std::to_string(index) + ") out of bounds");
    return components_[size_t(index)];
}

TComponent* TComponent::FindComponent(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (TComponent* c : components_)
        if (c->name_ == name) return c;
    return nullptr;
}

void TComponent::MissingComponent(const std::string& name) const {
    throw EInvalidOperation("Component " + name + " of the requested class not found in " +
                            (name_.empty() ? std::string("its owner") : name_));
}

int TComponent::AddFreeNotification(std::function<void(TComponent*)> fn) {
    // Ids start at 1 and only grow, so a removed id is never reused. Removing an unknown id does
    // nothing.
    int id = nextNotifyId_++;
    freeNotify_.emplace_back(id, std::move(fn));
    return id;
}

void TComponent::RemoveFreeNotification(int id) {
    std::erase_if(freeNotify_, [id](const auto& p) { return p.first == id; });
}

void TComponent::SetPeer(std::unique_ptr<TPeer> peer) { peer_ = std::move(peer); }

void TComponent::Changed(int what) {
    if (peer_ && !destroying_ && !PeersCutOff()) peer_->Update(what);
}

// ---------------------------------------------------------------------------

TStrings::TStrings(std::initializer_list<std::string> lines) : lines_(lines) {}

// Assigning from another list reports a change even when the lines are equal; self-assignment
// reports nothing.
TStrings& TStrings::operator=(const TStrings& o) {
    if (this != &o) {
        lines_ = o.lines_;
        Modified();
    }
    return *this;
}

void TStrings::Check(int index, bool allowEnd) const {
    // allowEnd lets Insert use Count as an index. With 3 lines, Insert accepts 0..3 and Delete
    // accepts 0..2; on an empty list, only Insert(0, ...) passes.
    int limit = allowEnd ? Count() : Count() - 1;
    if (index < 0 || index > limit)
        throw EListError("List index (" + std::to_string(index) + ") out of bounds");
}

const std::string& TStrings::operator[](int index) const {
    Check(index, false);
    return lines_[size_t(index)];
}

void TStrings::SetStrings(int index, const std::string& s) {
    Check(index, false);
    lines_[size_t(index)] = s;
    Modified();
}

int TStrings::Add(const std::string& s) {
    lines_.push_back(s);
    Modified();
    return Count() - 1;
}

void TStrings::Insert(int index, const std::string& s) {
    Check(index, true);
    lines_.insert(lines_.begin() + index, s);
    Modified();
}

void TStrings::Delete(int index) {
    Check(index, false);
    lines_.erase(lines_.begin() + index);
    Modified();
}

void TStrings::Clear() {
    if (lines_.empty()) return;
    lines_.clear();
    Modified();
}

void TStrings::AddStrings(const TStrings& o) {
    if (o.lines_.empty()) return;
    std::vector<std::string> copy = o.lines_;  // o may be this list
    lines_.insert(lines_.end(), copy.begin(), copy.end());
    Modified();
}

int TStrings::IndexOf(const std::string& s) const {
    auto it = std::find(lines_.begin(), lines_.end(), s);
    return it == lines_.end() ? -1 : int(it - lines_.begin());
}

std::string TStrings::Text() const {
    std::string r;
    for (const auto& l : lines_) {
        r += l;
        r += '\n';
    }
    return r;
}

void TStrings::SetText(const std::string& text) {
    std::vector<std::string> lines;
    std::string cur;
    bool open = false;
    // CR, LF and CR LF each end a line. open marks unfinished text, so a trailing break adds no
    // empty line: "a\r\nb\n" gives "a" and "b", "a\n\n" gives "a" and "", and "" gives no lines.
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\n' || c == '\r') {
            lines.push_back(cur);
            cur.clear();
            open = false;
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            cur += c;
            open = true;
        }
    }
    if (open) lines.push_back(cur);
    lines_ = std::move(lines);
    Modified();
}

void TStrings::SaveToFile(const std::string& path) const {
    // Binary mode keeps "\n" untranslated. Flushing before the check makes write errors show up in
    // the stream state.
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) throw std::runtime_error("Unable to create file \"" + path + "\"");
    std::string t = Text();
    f.write(t.data(), std::streamsize(t.size()));
    f.flush();
    if (!f) throw std::runtime_error("Unable to write file \"" + path + "\"");
}

void TStrings::LoadFromFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw std::runtime_error("Unable to open file \"" + path + "\"");
    std::ostringstream ss;
    // The list is replaced only after the whole file has been read, so a failed open or read
    // leaves it as it was.
    ss << f.rdbuf();
    if (f.bad()) throw std::runtime_error("Unable to read file \"" + path + "\"");
    SetText(ss.str());
}

void TStrings::EndUpdate() {
    // Calls made at depth 0 are ignored. Only the outermost end fires OnChange, and only if
    // something changed in between.
    if (updating_ > 0 && --updating_ == 0 && pending_) {
        pending_ = false;
        if (OnChange) OnChange();
    }
}

void TStrings::Modified() {
    if (updating_ > 0) {
        pending_ = true;
        return;
    }
    if (OnChange) OnChange();
}

}  // namespace ui
