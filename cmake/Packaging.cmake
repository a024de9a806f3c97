# `cpack -G DEB` from the build folder: one Debian package from the install rules, its
# dependencies computed from the installed binaries with dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME device-admin-tools)
set(CPACK_PACKAGE_VENDOR "Device administration tools")
set(CPACK_PACKAGE_CONTACT "Device administration tools maintainers <maintainers@devtools.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Batch tool, device network SDK and H.264 decoder for network video devices")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Debugging symbols stay in the build tree.
set(CPACK_STRIP_FILES ON)
# What is loaded at run time rather than linked: Qt's platform plugins for the batch tool's
# window, and an OpenCL platform for the decoder.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, pocl-opencl-icd | opencl-icd")
include(CPack)
