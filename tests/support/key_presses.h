// The presses of a key the X server makes while this lives, as its RECORD
// extension reports them: a key held by the test through XTest, and the
// server's repeats of it, which go where a person's would, to the window
// with the focus. A test that holds a key down to see what its repeats do
// confirms with it that they came, on a busy machine too, instead of
// assuming it. Needs no test framework; include it after the program's
// headers (Xlib's macros); link libXtst.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>

namespace testsupport {

class KeyPresses {
public:
    explicit KeyPresses(KeySym keysym) {
        control_ = XOpenDisplay(nullptr);
        data_ = XOpenDisplay(nullptr);
        if (!control_ || !data_) return;
        code_ = XKeysymToKeycode(control_, keysym);
        int major = 0, minor = 0;
        if (!XRecordQueryVersion(control_, &major, &minor)) return;
        XRecordRange* range = XRecordAllocRange();
        if (!range) return;
        range->device_events.first = KeyPress;
        range->device_events.last = KeyPress;
        XRecordClientSpec clients = XRecordAllClients;
        context_ = XRecordCreateContext(control_, 0, &clients, 1, &range, 1);
        XFree(range);
        if (!context_) return;
        XSync(control_, False);
        enabled_ = XRecordEnableContextAsync(data_, context_, &Seen, reinterpret_cast<XPointer>(this));
    }
    ~KeyPresses() {
        if (enabled_) {
            XRecordDisableContext(control_, context_);
            XSync(control_, False);
            XRecordProcessReplies(data_);
        }
        if (context_) XRecordFreeContext(control_, context_);
        if (data_) XCloseDisplay(data_);
        if (control_) XCloseDisplay(control_);
    }
    KeyPresses(const KeyPresses&) = delete;
    KeyPresses& operator=(const KeyPresses&) = delete;

    bool Ok() const { return enabled_; }

    // The presses reported so far.
    int Count() {
        if (enabled_) XRecordProcessReplies(data_);
        return count_;
    }

private:
    static void Seen(XPointer self, XRecordInterceptData* d) {
        auto* me = reinterpret_cast<KeyPresses*>(self);
        if (d->category == XRecordFromServer && d->data_len > 0) {
            const auto* e = reinterpret_cast<const xEvent*>(d->data);
            if ((e->u.u.type & 0x7f) == KeyPress && e->u.u.detail == me->code_) ++me->count_;
        }
        XRecordFreeData(d);
    }

    Display* control_ = nullptr;
    Display* data_ = nullptr;
    XRecordContext context_ = 0;
    bool enabled_ = false;
    unsigned code_ = 0;
    int count_ = 0;
};

}  // namespace testsupport
