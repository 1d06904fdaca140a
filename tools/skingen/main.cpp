// Draws the editor's skin: every skin image and glyph strip into <resources>/PNG, the program
// icon into <resources>/ICON, and on request a contact sheet of all images and mock-ups of the
// windows. The same inputs give the same bytes.
//
//   zt5_skingen <resources folder> [--sheet <file.png>] [--views <folder>] [--fonts <folder>]

#include "tools/skingen/FontFaces.h"
#include "tools/skingen/Icon.h"
#include "tools/skingen/PngWriter.h"
#include "tools/skingen/SkinGeometry.h"
#include "tools/skingen/SkinImages.h"
#include "tools/skingen/Views.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

namespace {

// An empty sheet or views path means that output was not asked for, and Run skips it.
struct Options {
    std::string resources;
    std::string sheet;
    std::string views;
    std::string fonts = "/usr/share/fonts/truetype/dejavu";
};

// Returns false for an unknown flag, a second positional argument or a missing resources folder,
// which main answers with the usage text. Flags may stand before or after the folder, and a
// repeated flag keeps its last value.
bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // A flag in last place has no value: with argc 3 and i 2, 3 < 3 is false, so "--sheet"
        // matches no branch and is rejected.
        const bool hasValue = i + 1 < argc;
        if (argument == "--sheet" && hasValue) {
            options.sheet = argv[++i];
        } else if (argument == "--views" && hasValue) {
            options.views = argv[++i];
        } else if (argument == "--fonts" && hasValue) {
            options.fonts = argv[++i];
        } else if (!argument.starts_with("--") && options.resources.empty()) {
            options.resources = argument;
        } else {
            return false;
        }
    }
    return !options.resources.empty();
}

bool Write(const std::filesystem::path& path, const skingen::Canvas& canvas)
{
    if (skingen::WritePng(path.string(), canvas.Width(), canvas.Height(), canvas.ToRgba())) return true;
    std::fprintf(stderr, "zt5_skingen: cannot write %s\n", path.string().c_str());
    return false;
}

// Returns the exit code: 0 if all writes succeeded, 1 if one or more failed. Exceptions, such as
// those from create_directories, pass through to main.
int Run(const Options& options)
{
    const skingen::FontFaces fonts(options.fonts);
    const std::filesystem::path resources(options.resources);
    std::filesystem::create_directories(resources / "PNG");
    std::filesystem::create_directories(resources / "ICON");
    bool ok = true;
    {
        const skingen::SkinImages images(fonts);
        // Write stands left of && so that it still runs once ok is false; swapped, the first
        // failure would skip all later files.
        for (const auto& [name, canvas] : images.All()) ok = Write(resources / "PNG" / (name + ".png"), canvas) && ok;
        for (int size : skin::kIconSizes) {
            ok = Write(resources / "ICON" / ("Icon124_" + std::to_string(size) + ".png"), skingen::DrawIcon(size)) && ok;
        }
        if (!options.sheet.empty()) ok = Write(options.sheet, skingen::DrawContactSheet(images, fonts)) && ok;
        if (!options.views.empty()) {
            std::filesystem::create_directories(options.views);
            for (const auto& [name, canvas] : skingen::DrawViews(images)) {
                // The view's name is used as the whole file name; no extension is added here,
                // unlike for the skin images.
                ok = Write(std::filesystem::path(options.views) / name, canvas) && ok;
            }
        }
    }
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s <resources folder> [--sheet <file.png>] [--views <folder>] [--fonts <folder>]\n",
                     argv[0]);
        return 2;
    }
    // An exception ends the run with 1, like a failed write; 2 is kept for bad arguments.
    try {
        return Run(options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zt5_skingen: %s\n", error.what());
        return 1;
    }
}
