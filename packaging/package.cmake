# Installation of the files shared by the whole program, and the Debian
# package that `cpack -G DEB` builds from the installed tree.

install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tavrix
        RENAME copyright)

set(CPACK_PACKAGE_NAME tavrix)
set(CPACK_PACKAGE_VENDOR "The Tavrix developers")
set(CPACK_PACKAGE_CONTACT "The Tavrix developers <developers@tavrix.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "mean and standard deviation of typed numbers")
set(CPACK_PACKAGE_DESCRIPTION
    "Tavrix asks for a lower bound and then for numbers, one at a time, and
writes the numbers, their count, their mean and their population standard
deviation to its log. The first number below the bound ends the series.
Numbers are read and written exactly in the 80-bit extended format, so the
same input always gives the same digits. The interface is Japanese.
.
The package also holds tavrix-batch, which performs a run from standard
input for scripts.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A cross build packages for its target (the toolchain file names it), not
# for the machine that builds it.
if(CMAKE_CROSSCOMPILING AND tavrix_debian_architecture)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${tavrix_debian_architecture})
endif()
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tavrix.org/")
# The libraries come from the binaries (dpkg-shlibdeps, from dpkg-dev); the
# Japanese font the windows are drawn in and Qt's platform plugins are loaded
# at run time, so no binary names them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-horai-umefont, qt6-qpa-plugins")

include(CPack)
