#pragma once

// Everything a window needs to report, ask and wait.
#include "Beep.h"
#include "FrmLista.h"
#include "FrmMsgLista.h"
#include "FrmSynEdit.h"
#include "FrmWait.h"
#include "InputHelper.h"
#include "ModalResult.h"
#include "MsgST.h"
#include "NumberPrompt.h"
#include "Resources.h"
#include "SystemMessage.h"
#include "TextConfirmation.h"
#include "TextPrompt.h"
