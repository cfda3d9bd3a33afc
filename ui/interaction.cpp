/*
 * Keeps three process-wide settings: the installed interaction, the widget set and a one-way flag
 * that peers were cut off. Each setter returns the value it replaced, so a caller can put it back
 * when done. The widget set is atomic because another thread reads it. Nothing here clears the
 * cut-off flag once it is set.
 */
#include "ui/interaction.h"

#include "ui/peer.h"

#include <atomic>

namespace ui {

namespace {
TInteraction* g_interaction = nullptr;
// Read by another thread too (TApplication::Wake).
std::atomic<TWidgetSet*> g_widgetSet = nullptr;
bool g_peersCutOff = false;
}  // namespace

// mbHelp answers mrNone, so a Help button never closes a dialog with a result.
TModalResult ButtonResult(TMsgDlgBtn b) {
    switch (b) {
    case mbYes: return mrYes;
    case mbNo: return mrNo;
    case mbOK: return mrOk;
    case mbCancel: return mrCancel;
    case mbAbort: return mrAbort;
    case mbRetry: return mrRetry;
    case mbIgnore: return mrIgnore;
    case mbAll: return mrAll;
    case mbNoToAll: return mrNoToAll;
    case mbYesToAll: return mrYesToAll;
    case mbHelp: return mrNone;
    case mbClose: return mrClose;
    }
    // Reached only for a value outside the enum, which also gives mrNone.
    return mrNone;
}

TInteraction* Interaction() { return g_interaction; }

TInteraction* SetInteraction(TInteraction* ix) {
    TInteraction* old = g_interaction;
    g_interaction = ix;
    return old;
}

TInteraction& RequireInteraction(const std::string& what) {
    if (!g_interaction)
        throw ENoDisplay("No display and no scripted answer for " + what);
    return *g_interaction;
}

TWidgetSet* WidgetSet() { return g_widgetSet; }

TWidgetSet* SetWidgetSet(TWidgetSet* ws) { return g_widgetSet.exchange(ws); }

void CutPeersOff() { g_peersCutOff = true; }
bool PeersCutOff() { return g_peersCutOff; }

}  // namespace ui
