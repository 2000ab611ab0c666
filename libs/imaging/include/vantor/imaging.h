// The imaging library in one include: images, colour ramps, pixel operations and the concrete
// transforms and lighting effects.
#pragma once

#include "vantor/color_tools.h"
#include "vantor/effects.h"
#include "vantor/pixel_op.h"
#include "vantor/rgb_image.h"
#include "vantor/trajectory.h"
