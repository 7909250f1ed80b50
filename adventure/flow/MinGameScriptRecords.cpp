/*
 * Tests whether two points lie within given distances, limits included.
 */
#include "adventure/flow/MinGameScript.h"

bool MinGameScript::IsNear(int x1, int y1, int x2, int y2, int dx, int dy) {
    return x1 - dx <= x2 && x2 <= x1 + dx && y1 - dy <= y2 && y2 <= y1 + dy;
}
