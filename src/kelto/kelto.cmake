# kelto.cmake: the program icon, drawn at build time by a small program and
# built into the window module as a GdkPixdata stream.
add_executable(kestrelgen_icon_draw ${CMAKE_SOURCE_DIR}/src/kelto/icon/Kestrelgen_icon_draw.cpp)
# The same program draws the PNG files of the desktop's icon theme (the
# install rules ask for them); zlib packs them.
find_package(ZLIB REQUIRED)
target_link_libraries(kestrelgen_icon_draw PRIVATE ZLIB::ZLIB)
set(KELTO_ICON_CPP ${CMAKE_BINARY_DIR}/generated/Kestrelgen_kelto_icon.cpp)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/generated)
add_custom_command(
  OUTPUT ${KELTO_ICON_CPP}
  COMMAND kestrelgen_icon_draw ${KELTO_ICON_CPP}
  DEPENDS kestrelgen_icon_draw
  COMMENT "Drawing the program icon")
target_sources(kestrelgen_window PRIVATE ${KELTO_ICON_CPP})
