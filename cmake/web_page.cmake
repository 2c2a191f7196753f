# The browser build's page: the game as index.html, index.js, index.wasm and the packed resources.
set(GRUMBCAR_WEB_RESOURCES "" CACHE PATH "The generated resources of a native build, packed for the page")
if(NOT IS_DIRECTORY "${GRUMBCAR_WEB_RESOURCES}")
  message(FATAL_ERROR "the browser build needs GRUMBCAR_WEB_RESOURCES, a native build's res folder")
endif()
set(GRUMBCAR_WEB_SHELL ${PROJECT_SOURCE_DIR}/dist/web/shell.html)

set_target_properties(grumbcar PROPERTIES OUTPUT_NAME index SUFFIX ".html")
target_link_options(grumbcar PRIVATE
  "--preload-file=${GRUMBCAR_WEB_RESOURCES}@/res"
  "--shell-file=${GRUMBCAR_WEB_SHELL}"
  "--js-library=${PROJECT_SOURCE_DIR}/dist/web/documents_web.js"
  "--js-library=${PROJECT_SOURCE_DIR}/dist/web/runtime_web.js"
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=grumbcar_web_runtime
  -sMINIFY_HTML=0
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=134217728
  -sEXPORTED_FUNCTIONS=_main,_grumbcar_web_dump
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,FS)
set_property(TARGET grumbcar APPEND PROPERTY LINK_DEPENDS ${GRUMBCAR_WEB_SHELL}
                                                    ${PROJECT_SOURCE_DIR}/dist/web/runtime_web.js
                                                    ${PROJECT_SOURCE_DIR}/dist/web/documents_web.js)
