// Everything of the window and message layer in one include.
#pragma once

#include "platform/win32/Win32CodePage.h"
#include "platform/win32/Win32Cursor.h"
#include "platform/win32/Win32Focus.h"
#include "platform/win32/Win32Input.h"
#include "platform/win32/Win32Keys.h"
#include "platform/win32/Win32MessageBox.h"
#include "platform/win32/Win32MessageQueue.h"
#include "platform/win32/Win32Messages.h"
#include "platform/win32/Win32Monitor.h"
#include "platform/win32/Win32MouseTrack.h"
#include "platform/win32/Win32Shell.h"
#include "platform/win32/Win32Time.h"
#include "platform/win32/Win32Timer.h"
#include "platform/win32/Win32Types.h"
#include "platform/win32/Win32Window.h"
