# SDL2_image's static package asks for PNG, but the browser build's SDL2_image decodes its
# pictures with its own stb and nanosvg code and links no PNG library: an empty stand-in.
set(PNG_FOUND TRUE)
if(NOT TARGET PNG::PNG)
  add_library(PNG::PNG INTERFACE IMPORTED)
endif()
