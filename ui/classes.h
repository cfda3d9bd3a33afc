#pragma once
// Components (named objects owned by another component, which frees them)
// and string lists.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/types.h"

namespace ui {

class TPeer;

// A component is owned by its owner, which frees it when it is freed itself
// (the form frees its controls, the application its forms). Freeing a
// component first tells whoever asked for a free notification.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;

    const std::string& Name() const { return name_; }
    // Names are unique among the components of one owner; a clash throws
    // EInvalidOperation. An empty name is allowed any number of times.
    void SetName(const std::string& name);

    TComponent* Owner() const { return owner_; }
    int ComponentCount() const { return int(components_.size()); }
    TComponent* Components(int index) const;
    // The owned component of that name, or nullptr.
    TComponent* FindComponent(const std::string& name) const;
    // The owned component of that name and class; throws EInvalidOperation
    // naming it when there is none or it is of another class.
    template <class T>
    T* Component(const std::string& name) const {
        T* c = dynamic_cast<T*>(FindComponent(name));
        if (!c) MissingComponent(name);
        return c;
    }

    // Called just before this component is freed. Returns an id for
    // RemoveFreeNotification.
    int AddFreeNotification(std::function<void(TComponent*)> fn);
    void RemoveFreeNotification(int id);

    intptr_t Tag = 0;

    // The screen peer, when there is a display. Library code only.
    TPeer* Peer() const { return peer_.get(); }
    void SetPeer(std::unique_ptr<TPeer> peer);
    bool Destroying() const { return destroying_; }

protected:
    // Frees the owned components, the last created first.
    void DestroyComponents();
    // Marks the component as being freed and sends the free notifications;
    // the most derived destructor that needs its members alive calls it
    // first (the base destructor calls it too).
    void BeginDestroy();
    // Tells the peer that a property changed (a TChange value, peer.h).
    void Changed(int what);

private:
    [[noreturn]] void MissingComponent(const std::string& name) const;
    void Insert(TComponent* c);
    void Remove(TComponent* c);

    std::string name_;
    TComponent* owner_ = nullptr;
    std::vector<TComponent*> components_;
    std::vector<std::pair<int, std::function<void(TComponent*)>>> freeNotify_;
    int nextNotifyId_ = 1;
    bool destroying_ = false;
    std::unique_ptr<TPeer> peer_;
};

// An ordered list of UTF-8 lines. Indices outside 0..Count-1 throw
// EListError.
class TStrings {
public:
    TStrings() = default;
    TStrings(std::initializer_list<std::string> lines);
    TStrings(const TStrings& o) : lines_(o.lines_) {}
    TStrings& operator=(const TStrings& o);

    int Count() const { return int(lines_.size()); }
    const std::string& operator[](int index) const;
    const std::string& Strings(int index) const { return (*this)[index]; }
    void SetStrings(int index, const std::string& s);

    int Add(const std::string& s);
    void Insert(int index, const std::string& s);
    void Delete(int index);
    void Clear();
    void Assign(const TStrings& o) { *this = o; }
    void AddStrings(const TStrings& o);
    // First index of an exactly equal line, or -1.
    int IndexOf(const std::string& s) const;

    // Every line followed by a line feed ("a\nb\n"); an empty list is "".
    std::string Text() const;
    // Splits at LF, CR LF or CR; a final line break ends the last line
    // rather than starting an empty one.
    void SetText(const std::string& text);
    // Text() into a file, replaced when it exists; throws std::runtime_error
    // naming the file when it cannot be written.
    void SaveToFile(const std::string& path) const;
    // The file's text through SetText; throws std::runtime_error naming the
    // file when it cannot be read, leaving the list unchanged.
    void LoadFromFile(const std::string& path);

    // Changes made between BeginUpdate and the matching EndUpdate are
    // reported once, at the end.
    void BeginUpdate() { ++updating_; }
    void EndUpdate();

    std::vector<std::string>::const_iterator begin() const { return lines_.begin(); }
    std::vector<std::string>::const_iterator end() const { return lines_.end(); }
    const std::vector<std::string>& Lines() const { return lines_; }
    friend bool operator==(const TStrings& a, const TStrings& b) { return a.lines_ == b.lines_; }

    // Called after every change (the owning control hands it to its peer).
    std::function<void()> OnChange;

private:
    void Check(int index, bool allowEnd) const;
    void Modified();

    std::vector<std::string> lines_;
    int updating_ = 0;
    bool pending_ = false;
};

}  // namespace ui
