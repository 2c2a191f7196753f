# The browser build's module: the game as index.js and index.wasm with the packed resources in
# index.data; scripts/web.sh puts them beside the page, its service worker and its icons.
set(GRUMBCAR_WEB_RESOURCES "" CACHE PATH "The generated resources of a native build, packed for the page")
if(NOT IS_DIRECTORY "${GRUMBCAR_WEB_RESOURCES}")
  message(FATAL_ERROR "the browser build needs GRUMBCAR_WEB_RESOURCES, a native build's res folder")
endif()

set_target_properties(grumbcar PROPERTIES OUTPUT_NAME index SUFFIX ".js")
target_link_options(grumbcar PRIVATE
  "--preload-file=${GRUMBCAR_WEB_RESOURCES}@/res"
  "--js-library=${PROJECT_SOURCE_DIR}/dist/web/runtime_web.js"
  "--js-library=${PROJECT_SOURCE_DIR}/dist/web/documents_web.js"
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=grumbcar_web_runtime
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=134217728
  -sEXPORTED_FUNCTIONS=_main,_grumbcar_web_dump
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,FS)
set_property(TARGET grumbcar APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/dist/web/runtime_web.js
                                                    ${PROJECT_SOURCE_DIR}/dist/web/documents_web.js)
