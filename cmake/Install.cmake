# What `cmake --install` puts into a prefix, and so what the Debian package holds.
#
# Each library goes with what it loads beside it, so that an install works from any prefix:
# - the SDK, with the play library it opens from its own folder;
# - the decoder, with the Direct3D/DXVA2 and surface-sharing stand-ins it links (found through
#   $ORIGIN) and the log library a host puts beside itself;
# - the batch tool in its own program folder with its device libraries and every file it reads
#   from that folder (skin, style sheet, language tables, templates, manual, default settings),
#   started through a link in the binary folder.
include(GNUInstallDirs)

set(gravlin_dir ${CMAKE_INSTALL_LIBDIR}/gravlin)

# The SDK and its play library.
install(TARGETS quenbry ostryplay LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/include/quenbry DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

# The decoder and the stand-ins it needs.
set_target_properties(vidrak d3d9soft opencl_dx9 PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS vidrak d3d9soft opencl_dx9 ostrylog LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/include/vidrak DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

# The batch tool's program folder.
set_target_properties(gravlin PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS gravlin RUNTIME DESTINATION ${gravlin_dir})
install(TARGETS ostrynet ostrycfg LIBRARY DESTINATION ${gravlin_dir})
install(FILES
  ${CMAKE_BINARY_DIR}/bin/config.xml
  ${CMAKE_BINARY_DIR}/bin/Lang_0.xml
  ${CMAKE_BINARY_DIR}/bin/Lang_1.xml
  ${CMAKE_BINARY_DIR}/bin/Style.css
  "${CMAKE_BINARY_DIR}/bin/Operation Manual.html"
  ${CMAKE_BINARY_DIR}/bin/GravlimTemplet.xlsx
  ${CMAKE_BINARY_DIR}/bin/批量操作模板.xlsx
  DESTINATION ${gravlin_dir})
install(DIRECTORY ${CMAKE_BINARY_DIR}/bin/Skin DESTINATION ${gravlin_dir} PATTERN ".made" EXCLUDE)

# The command on the PATH: a relative link, so that it holds in any prefix and under DESTDIR.
file(RELATIVE_PATH gravlin_link_target "/p/${CMAKE_INSTALL_BINDIR}" "/p/${gravlin_dir}/gravlin")
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/install)
file(CREATE_LINK ${gravlin_link_target} ${CMAKE_BINARY_DIR}/install/gravlin SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/install/gravlin DESTINATION ${CMAKE_INSTALL_BINDIR})

# The desktop's menu entry and its icon (the logo the skin generator paints).
install(FILES ${CMAKE_SOURCE_DIR}/assets/gravlin.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/install/gravlin.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps)

# pkg-config files, written when installing: the prefix is only known then (`--prefix`, CPack).
# A build with sanitizers makes libraries that only a host built with the same runtime can load,
# so their flags travel in the files.
if(QB_SANITIZER STREQUAL "thread")
  set(PC_SANITIZER_FLAGS "-fsanitize=thread")
elseif(ENABLE_SANITIZERS)
  set(PC_SANITIZER_FLAGS "-fsanitize=address,undefined")
else()
  set(PC_SANITIZER_FLAGS "")
endif()
set(PC_PREFIX "@PC_PREFIX@")
foreach(name quenbry vidrak)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/${name}.pc.in ${CMAKE_BINARY_DIR}/install/${name}.pc.in @ONLY)
  # Written straight into the destination (the build tree may not be writable for whoever
  # installs) and listed in the install manifest like every other file.
  install(CODE "
    set(PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
    set(pc_file \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig/${name}.pc\")
    message(STATUS \"Installing: \${pc_file}\")
    configure_file(\"${CMAKE_BINARY_DIR}/install/${name}.pc.in\" \"\${pc_file}\" @ONLY)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${pc_file}\")")
endforeach()
