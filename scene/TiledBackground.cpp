/*
 * Attaches a drag handler on construction and leaves all tiling and drawing to the base class.
 */
#include "scene/TiledBackground.h"

#include "scene/DragHandler.h"

TiledBackground::TiledBackground() { AddHandler(new DragHandler); }
