#pragma once
// Everything of the class library in one include.

#include "ui/binding.h"
#include "ui/canvas.h"
#include "ui/classes.h"
#include "ui/clipbrd.h"
#include "ui/colors.h"
#include "ui/comctrls.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/grids.h"
#include "ui/interaction.h"
#include "ui/menus.h"
#include "ui/stdctrls.h"
#include "ui/types.h"
