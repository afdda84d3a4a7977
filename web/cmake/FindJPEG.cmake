# SDL2_image's static package asks for JPEG, but the browser build's SDL2_image decodes its
# pictures with its own stb and nanosvg code and links no JPEG library: an empty stand-in.
set(JPEG_FOUND TRUE)
if(NOT TARGET JPEG::JPEG)
  add_library(JPEG::JPEG INTERFACE IMPORTED)
endif()
