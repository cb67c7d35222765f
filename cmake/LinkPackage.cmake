# Debian packages, one per install component: `cpack -G DEB` in a release
# build (scripts/package does both) makes linkfix_VERSION_ARCH.deb and
# zebsim_VERSION_ARCH.deb. The library dependencies are found with
# dpkg-shlibdeps (package dpkg-dev).

# The one place a packager names the maintainer of both packages; the
# default is the project's team address.
set(LINK_PACKAGE_MAINTAINER "hp71link maintainers <maintainers@hp71link.example.org>"
  CACHE STRING "The Maintainer field of the Debian packages: NAME <E-MAIL>")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME linkfix)
set(CPACK_PACKAGE_VENDOR "the hp71link developers")
set(CPACK_PACKAGE_CONTACT "${LINK_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL linkfix zebsim)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LINK_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_LINKFIX_PACKAGE_NAME linkfix)
set(CPACK_DEBIAN_LINKFIX_PACKAGE_SUGGESTS "cups-client | lpr, bash-completion")
set(CPACK_COMPONENT_LINKFIX_DESCRIPTION
  "survey points, text files and figures between a PC and an HP-71
linkfix and linkcsv copy the points a surveyor recorded in the field on an
HP-71 handheld to the office PC, and back again, over a serial cable (a
USB serial adapter will do) while the HP-71 runs the transfer program ZEB.
They also move plain text files and plan-and-profile figure files, and
print a listing of the received points or a received text file.

linkfix keeps the points in fixed-record coordinate files; linkcsv keeps
them in comma-separated files, one line per point, that a spreadsheet or
CAD program reads. linkjob tells what a received file holds, converts it to
DXF, LandXML and separated point lists in several column orders, and draws
it as an SVG picture.")

set(CPACK_DEBIAN_ZEBSIM_PACKAGE_NAME zebsim)
set(CPACK_COMPONENT_ZEBSIM_DESCRIPTION
  "simulated HP-71 running ZEB, for trying linkfix without hardware
zebsim answers linkfix and linkcsv on a pseudo-terminal as an HP-71
running the transfer program ZEB would, serving HP-71 files from a folder.
It can also misbehave on purpose (fall silent, cut or garble a line) to
show what the PC programs do when the cable or the handheld fails.")

include(CPack)
