# cmake -DBUILD_DIR=... -DSTAGE=... -P install_check.cmake
file(REMOVE_RECURSE ${STAGE})
set(ENV{DESTDIR} ${STAGE}/root)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "step install: cmake --install failed (${rc}): ${err}")
endif()
unset(ENV{DESTDIR})

set(prefix ${STAGE}/root/usr)
foreach(f bin/grumbcar
          share/applications/grumbcar.desktop
          share/icons/hicolor/256x256/apps/grumbcar.png
          share/grumbcar/res/fonts/system.ttf
          share/grumbcar/res/assets/images/scene/loading/logo-hd.png)
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "step files: ${f} is missing under the prefix")
  endif()
endforeach()
if(EXISTS ${prefix}/bin/res)
  message(FATAL_ERROR "step files: bin/res must not be installed; resources go to share/grumbcar/res")
endif()
file(READ ${prefix}/share/applications/grumbcar.desktop entry)
foreach(key "Exec=grumbcar" "Icon=grumbcar" "Type=Application")
  string(FIND "${entry}" "${key}" at)
  if(at LESS 0)
    message(FATAL_ERROR "step desktop entry: share/applications/grumbcar.desktop lacks ${key}")
  endif()
endforeach()

# From a folder with no `res` in sight, so only the prefix's resources can be found.
file(MAKE_DIRECTORY ${STAGE}/elsewhere ${STAGE}/docs)
execute_process(COMMAND ${prefix}/bin/grumbcar --headless --frames 30 --docs ${STAGE}/docs
  WORKING_DIRECTORY ${STAGE}/elsewhere RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "step run: the installed game exited with ${rc}\n${out}\n${err}")
endif()
foreach(miss "could not be loaded" "file missing" "not found")
  string(FIND "${out}${err}" "${miss}" at)
  if(NOT at LESS 0)
    message(FATAL_ERROR "step run: the installed game did not find its resources\n${out}\n${err}")
  endif()
endforeach()
