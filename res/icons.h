// The images of the application icon IDR_MAINFRAME, compiled into the program
// as PNG bytes so that it needs no data files at run time.
#pragma once

#include <cstddef>

struct IconImage {
    int size;  // width = height, pixels
    const unsigned char* png;
    std::size_t length;
};

// Smallest first.
extern const IconImage MAIN_ICON_IMAGES[];
extern const std::size_t MAIN_ICON_IMAGE_COUNT;
