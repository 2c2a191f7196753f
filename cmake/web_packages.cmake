# The browser build's libraries: SDL2, its image, text and sound companions, freetype and Box2D,
# built for the web from Debian's sources by scripts/web.sh into GRUMBCAR_WEB_PREFIX.
set(GRUMBCAR_WEB_PREFIX "" CACHE PATH "Where scripts/web.sh installed the web builds of the libraries")
if(NOT GRUMBCAR_WEB_PREFIX)
  message(FATAL_ERROR "the browser build needs GRUMBCAR_WEB_PREFIX (scripts/web.sh sets it)")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${GRUMBCAR_WEB_PREFIX})
list(APPEND CMAKE_PREFIX_PATH ${GRUMBCAR_WEB_PREFIX})

find_package(box2d CONFIG REQUIRED)

# SDL and its companions come from cmake/web_sdl as plain static libraries.
set(web_lib ${GRUMBCAR_WEB_PREFIX}/lib)
foreach(lib SDL2 SDL2_image SDL2_ttf SDL2_mixer)
  add_library(${lib}::${lib} STATIC IMPORTED)
  set_target_properties(${lib}::${lib} PROPERTIES IMPORTED_LOCATION ${web_lib}/lib${lib}.a)
  target_include_directories(${lib}::${lib} INTERFACE ${GRUMBCAR_WEB_PREFIX}/include/SDL2)
endforeach()
target_link_libraries(SDL2_ttf::SDL2_ttf INTERFACE ${web_lib}/libfreetype.a)

# nlohmann-json is headers only: the desktop's own copy serves the browser build too.
find_path(GRUMBCAR_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/json-include)
file(CREATE_LINK ${GRUMBCAR_JSON_INCLUDE}/nlohmann ${CMAKE_BINARY_DIR}/json-include/nlohmann SYMBOLIC)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${CMAKE_BINARY_DIR}/json-include)
