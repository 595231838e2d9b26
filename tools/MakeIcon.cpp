// Draws the game's icon for the desktop at each size asked, as <folder>/<n>x<n>/apps/<name>.png: the
// hicolor theme's layout, so the install copies the folder as it is.
#include <cstdio>
#include <filesystem>
#include <string>

#include "content/textures/GameIcon.h"
#include "platform/io/Png.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s FOLDER NAME SIZE...\n", argv[0]);
        return 2;
    }
    try {
        for (int i = 3; i < argc; ++i) {
            const int size = std::stoi(argv[i]);
            const std::filesystem::path folder =
                std::filesystem::path(argv[1]) / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
            std::filesystem::create_directories(folder);
            const auto icon = MyGame::GameIcon::Draw(size);
            Platform::Png::Write((folder / (std::string(argv[2]) + ".png")).string(), size, size,
                                 icon->Pixels(), Platform::Png::Rows::TopFirst);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        return 1;
    }
    return 0;
}
