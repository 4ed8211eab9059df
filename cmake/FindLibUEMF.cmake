# Finds libUEMF (Debian: libuemf-dev), the library that builds and checks
# EMF, EMF+ and WMF records. It ships no pkg-config file, so the header and
# the library are looked up directly. Defines LibUEMF::LibUEMF.
find_path(LibUEMF_INCLUDE_DIR uemf.h)
find_library(LibUEMF_LIBRARY NAMES uemf)
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(LibUEMF REQUIRED_VARS LibUEMF_LIBRARY LibUEMF_INCLUDE_DIR)
if(LibUEMF_FOUND AND NOT TARGET LibUEMF::LibUEMF)
  add_library(LibUEMF::LibUEMF UNKNOWN IMPORTED)
  set_target_properties(LibUEMF::LibUEMF PROPERTIES
    IMPORTED_LOCATION "${LibUEMF_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${LibUEMF_INCLUDE_DIR}")
endif()
mark_as_advanced(LibUEMF_INCLUDE_DIR LibUEMF_LIBRARY)
