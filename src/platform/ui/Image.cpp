#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Error.h"

namespace Platform {

// The NaN test must come first: std::max(NaN, 0.0f) compares false and hands back the NaN.
void Image::SetCornerRadius(float radius) {
    if (std::isnan(radius))
        throw Error("Image '" + Name() + "' cannot take a corner radius that is not a number");
    m_CornerRadius = std::max(radius, 0.0f);
}

void Image::SetFillAmount(float amount) {
    if (std::isnan(amount))
        throw Error("Image '" + Name() + "' cannot take a fill amount that is not a number");
    // 1.3 is stored as 1 and -0.2 as 0.
    m_FillAmount = std::clamp(amount, 0.0f, 1.0f);
}

} // namespace Platform
