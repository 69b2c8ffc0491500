/*
 * A function-local static builds the rasterizer on the first call.
 */
#include "platform/ui/shared_text.h"

namespace dd {

TextRasterizer& SharedTextRasterizer() {
    static TextRasterizer rasterizer;
    return rasterizer;
}

}  // namespace dd
