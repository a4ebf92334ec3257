# Writes OUTPUT, a C++ source holding the bytes of INPUT (a PNG) as the window icon.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" length)
math(EXPR size "${length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n  "
       bytes "${bytes}")
file(WRITE ${OUTPUT}.tmp "// Generated from the 32x32 icon. Do not edit.
#include <cstddef>

namespace tavelle::gtk_shell {

extern const unsigned char window_icon_png[] = {
  ${bytes}
};
extern const std::size_t window_icon_png_size = ${size};

}  // namespace tavelle::gtk_shell
")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
