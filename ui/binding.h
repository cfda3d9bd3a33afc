#pragma once
// Binding handlers by name. A window class lists its handlers under their
// names; the window description (forms/) asks for them by the names it
// binds, and a name that is missing or of another kind of event is an error
// at creation rather than a dead button.
//
//   ui::THandlers h;
//   h.Add("StartClick", this, &TForm1::StartClick)
//    .Add("Image3MouseDown", this, &TForm1::Image3MouseDown);
//   BtnStart->OnClick = h.Notify("StartClick");

#include <map>
#include <stdexcept>
#include <string>
#include <variant>

#include "ui/types.h"

namespace ui {

struct EHandlerNotFound : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class THandlers {
public:
    using Handler = std::variant<TNotifyEvent, TMouseEvent, TMouseMoveEvent, TCloseEvent, TKeyPressEvent>;

    THandlers& Add(const std::string& name, Handler h) {
        map_[name] = std::move(h);
        return *this;
    }
    template <class C, class Self>
    THandlers& Add(const std::string& name, Self* obj, void (C::*m)(TObject*)) {
        return Add(name, TNotifyEvent([obj, m](TObject* s) { (obj->*m)(s); }));
    }
    template <class C, class Self>
    THandlers& Add(const std::string& name, Self* obj,
                   void (C::*m)(TObject*, TMouseButton, TShiftState, int32_t, int32_t)) {
        return Add(name, TMouseEvent([obj, m](TObject* s, TMouseButton b, TShiftState sh, int32_t x, int32_t y) {
                       (obj->*m)(s, b, sh, x, y);
                   }));
    }
    template <class C, class Self>
    THandlers& Add(const std::string& name, Self* obj, void (C::*m)(TObject*, TShiftState, int32_t, int32_t)) {
        return Add(name, TMouseMoveEvent([obj, m](TObject* s, TShiftState sh, int32_t x, int32_t y) {
                       (obj->*m)(s, sh, x, y);
                   }));
    }
    template <class C, class Self>
    THandlers& Add(const std::string& name, Self* obj, void (C::*m)(TObject*, TCloseAction&)) {
        return Add(name, TCloseEvent([obj, m](TObject* s, TCloseAction& a) { (obj->*m)(s, a); }));
    }
    template <class C, class Self>
    THandlers& Add(const std::string& name, Self* obj, void (C::*m)(TObject*, char&)) {
        return Add(name, TKeyPressEvent([obj, m](TObject* s, char& k) { (obj->*m)(s, k); }));
    }

    bool Has(const std::string& name) const { return map_.count(name) != 0; }

    TNotifyEvent Notify(const std::string& name) const { return Get<TNotifyEvent>(name, "click"); }
    TMouseEvent Mouse(const std::string& name) const { return Get<TMouseEvent>(name, "mouse button"); }
    TMouseMoveEvent MouseMove(const std::string& name) const { return Get<TMouseMoveEvent>(name, "mouse move"); }
    TCloseEvent Close(const std::string& name) const { return Get<TCloseEvent>(name, "close"); }
    TKeyPressEvent KeyPress(const std::string& name) const { return Get<TKeyPressEvent>(name, "key press"); }

private:
    template <class T>
    T Get(const std::string& name, const char* kind) const {
        auto it = map_.find(name);
        if (it == map_.end()) throw EHandlerNotFound("No handler named " + name);
        if (const T* h = std::get_if<T>(&it->second)) return *h;
        throw EHandlerNotFound("The handler " + name + " is not a " + std::string(kind) + " handler");
    }

    std::map<std::string, Handler> map_;
};

}  // namespace ui
