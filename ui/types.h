#pragma once
// Basic types of the class library: the root object, small sets, the
// enumerations the controls share and the signatures of event handlers.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>

namespace ui {

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

// A set of up to 32 values of a small enumeration, as Pascal sets are used.
template <class E>
class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> values) {
        for (E v : values) bits_ |= Bit(v);
    }
    constexpr bool Contains(E v) const { return (bits_ & Bit(v)) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr void Include(E v) { bits_ |= Bit(v); }
    constexpr void Exclude(E v) { bits_ &= ~Bit(v); }
    constexpr TSet operator+(E v) const { TSet r = *this; r.Include(v); return r; }
    constexpr TSet operator-(E v) const { TSet r = *this; r.Exclude(v); return r; }
    constexpr uint32_t Bits() const { return bits_; }
    friend constexpr bool operator==(const TSet&, const TSet&) = default;

private:
    static constexpr uint32_t Bit(E v) { return uint32_t(1u) << (unsigned(v) & 31u); }
    uint32_t bits_ = 0;
};

// Modal results: what ShowModal and the message boxes return.
using TModalResult = int32_t;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrAll = 8;
constexpr TModalResult mrNoToAll = 9;
constexpr TModalResult mrYesToAll = 10;
constexpr TModalResult mrClose = 11;

enum TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };

enum TShiftStateEnum : uint8_t { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateEnum>;

enum TCloseAction : uint8_t { caNone, caHide, caFree, caMinimize };

enum TFormBorderStyle : uint8_t { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };

enum TBorderIcon : uint8_t { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon>;

enum TFormStyle : uint8_t { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop, fsSplash, fsSystemStayOnTop };

enum TPosition : uint8_t { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter, poMainFormCenter, poOwnerFormCenter };

enum TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };

enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };

enum TScrollStyle : uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth, ssAutoHorizontal, ssAutoVertical, ssAutoBoth };

// Screen cursors, with the class library's numbers.
using TCursor = int16_t;
constexpr TCursor crDefault = 0;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crHandPoint = -21;

// Characters that OnKeyPress sees for the keys the dialogs react to.
constexpr char VK_RETURN = 13;
constexpr char VK_ESCAPE = 27;
constexpr char VK_TAB = 9;

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y)>;
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;

// Raised for a request the object cannot carry out in its state (showing a
// visible form modally, an index outside a list), with a message for the
// error box.
struct EInvalidOperation : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct EListError : std::out_of_range {
    using std::out_of_range::out_of_range;
};

}  // namespace ui
