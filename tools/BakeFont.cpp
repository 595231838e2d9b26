// Bakes a face's distance-field atlas at build time: BakeFont FONT.ttf OUT. The program takes the bytes
// back when it finds the same face, so it starts without rendering every glyph's distance field.
#include <cstdio>
#include <exception>
#include <fstream>
#include <vector>

#include "platform/graphics/Font.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: BakeFont FONT.ttf OUT\n");
        return 2;
    }
    try {
        const Platform::Font font(argv[1]);
        const std::vector<std::uint8_t> bytes = font.SaveBake();
        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::fprintf(stderr, "BakeFont: cannot write '%s'\n", argv[2]);
            return 1;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "BakeFont: %s\n", error.what());
        return 1;
    }
    return 0;
}
