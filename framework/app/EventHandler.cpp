/*
 * Takes SDL events one at a time and turns them into calls of the On... handlers, several of which
 * Framework defines for the game. FilterEvent sees an event first and can swallow it; what passes
 * is read once as a pad record and then sorted by type. Along the way _usedJoystick notes whether
 * the latest key, button or pad event came from a pad or joystick, while plain mouse motion leaves
 * it as it was.
 */
#include "framework/core/EventHandler.h"

#include "framework/core/Application.h"
#include "framework/scene/ImeHandler.h"
#include "framework/core/JoystickXInput.h"

// SDL numbers the buttons 1 left, 2 middle and 3 right. Pad button events are read through
// event.button too, so they must be filled in like SDL's own. A wheel event calls no handler but
// still updates _usedJoystick.
void EventHandler::MouseButton(const SDL_Event& event, bool down, bool fromPad) {
  _usedJoystick = fromPad;
  const unsigned short x = event.button.x, y = event.button.y;
  switch (event.button.button) {
    case 1: down ? OnLButtonDown(x, y) : OnLButtonUp(x, y); break;
    case 2: down ? OnMButtonDown(x, y) : OnMButtonUp(x, y); break;
    case 3: down ? OnRButtonDown(x, y) : OnRButtonUp(x, y); break;
    default: break;  // the wheel
  }
}

void EventHandler::OnEvent(SDL_Event* event) {
  if (!event || FilterEvent(event)) return;
  const JoystickEventRecord pad = ReadJoystickEvent(*event);
  switch (event->type) {
    case SDL_ACTIVEEVENT: {
      // One event can carry several state bits, so the three tests are independent: losing input
      // focus through minimising can run OnInputBlur and then OnMinimize.
      const SDL_ActiveEvent& a = event->active;
      if (a.state & SDL_APPMOUSEFOCUS) a.gain ? OnMouseFocus() : OnMouseBlur();
      if (a.state & SDL_APPINPUTFOCUS) {
        if (a.gain) {
          OnInputFocus();
        } else {
          // True only while OnInputBlur runs, so that a handler can tell a blur that comes with
          // minimising from a plain one.
          _blurWithMinimize = (a.state & SDL_APPACTIVE) != 0;
          OnInputBlur();
          _blurWithMinimize = false;
        }
      }
      if (a.state & SDL_APPACTIVE) {
        if (a.gain) {
          // The screen mode comes first because Framework's OnRestore repaints everything onto
          // that screen.
          ResetScreenMode();
          OnRestore();
        } else {
          OnMinimize();
        }
      }
      break;
    }
    case SDL_KEYDOWN:
      _usedJoystick = false;
      // An input-method editor that is on keeps the keys it composes with.
      if (ImeHandler* ime = Application::GetIme();
          ime && ime->OnKeyDown(event->key.keysym.sym, event->key.keysym.mod, event->key.keysym.unicode) == 0) {
        break;
      }
      OnKeyDown(event->key.keysym.sym, event->key.keysym.mod, event->key.keysym.unicode);
      break;
    case SDL_KEYUP:
      _usedJoystick = false;
      if (ImeHandler* ime = Application::GetIme();
          ime && ime->OnKeyUp(event->key.keysym.sym, event->key.keysym.mod, event->key.keysym.unicode) == 0) {
        break;
      }
      OnKeyUp(event->key.keysym.sym, event->key.keysym.mod, event->key.keysym.unicode);
      break;
    case SDL_MOUSEMOTION: {
      const SDL_MouseMotionEvent& m = event->motion;
      // SDL puts button n in bit n-1, so the masks are 1 left, 2 middle and 4 right; the handler
      // takes them as left, right, middle.
      OnMouseMove(m.x, m.y, m.xrel, m.yrel, m.state & 1, m.state & 4, m.state & 2, false);
      break;
    }
    case JOY_EVENT_MOUSE_MOTION: {
      _usedJoystick = true;
      // With no pad 0 no button counts as held, and the event becomes a move instead of a drag.
      JoystickXInput* pad0 = GetJoystick(0);
      const bool left = pad0 && pad0->IsMouseButtonDown(1);
      const bool right = pad0 && pad0->IsMouseButtonDown(3);
      const bool middle = pad0 && pad0->IsMouseButtonDown(2);
      OnMouseMove(pad.x, pad.y, pad.xValue, pad.yValue, left, right, middle, true);
      break;
    }
    case SDL_MOUSEBUTTONDOWN: MouseButton(*event, true, false); break;
    case JOY_EVENT_MOUSE_BUTTON_DOWN: MouseButton(*event, true, true); break;
    case SDL_MOUSEBUTTONUP: MouseButton(*event, false, false); break;
    case JOY_EVENT_MOUSE_BUTTON_UP: MouseButton(*event, false, true); break;
    case SDL_JOYAXISMOTION:
      _usedJoystick = true;
      OnJoyAxis(event->jaxis.which, event->jaxis.axis, event->jaxis.value);
      break;
    case SDL_JOYBALLMOTION:
      _usedJoystick = true;
      OnJoyBall(event->jball.which, event->jball.ball, event->jball.xrel, event->jball.yrel);
      break;
    case SDL_JOYHATMOTION:
      _usedJoystick = true;
      OnJoyHat(event->jhat.which, event->jhat.hat, event->jhat.value);
      break;
    case SDL_JOYBUTTONDOWN:
      _usedJoystick = true;
      OnJoyButtonDown(event->jbutton.which, event->jbutton.button);
      break;
    case SDL_JOYBUTTONUP:
      _usedJoystick = true;
      OnJoyButtonUp(event->jbutton.which, event->jbutton.button);
      break;
    case SDL_QUIT:
    // Listed so that these two do not fall into the default case and reach OnUser.
    case SDL_SYSWMEVENT:
      break;
    case SDL_VIDEORESIZE: OnResize(event->resize.w, event->resize.h); break;
    case SDL_VIDEOEXPOSE: OnExpose(); break;
    case JOY_EVENT_TRIGGERS:
      _usedJoystick = true;
      OnJoystickTrigger(pad.which, pad.code, pad.xValue, pad.yValue);
      break;
    case JOY_EVENT_BUTTON_DOWN:
      _usedJoystick = true;
      OnJoystickButtonDown(pad.which, pad.code);
      break;
    case JOY_EVENT_BUTTON_UP:
      _usedJoystick = true;
      OnJoystickButtonUp(pad.which, pad.code);
      break;
    case JOY_EVENT_LEFT_STICK:
    case JOY_EVENT_RIGHT_STICK:
      _usedJoystick = true;
      OnJoystickMove(pad.which, pad.type, pad.code, pad.xValue, pad.yValue);
      break;
    default:
      OnUser(event->type, event->user.code, event->user.data1, event->user.data2);
      break;
  }
}
