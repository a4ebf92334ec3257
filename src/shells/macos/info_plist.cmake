# The application bundle's Info.plist, generated from the built-in configuration (the ID_*
# values that config/CMakeLists.txt exports). Used by the bundle and by its test.
#
#   tavelle_info_plist(<output file>)

set(TAVELLE_INFO_PLIST_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/Info.plist.in)
# The macOS icon of the icon set; the bundle carries it in Contents/Resources.
set(TAVELLE_BUNDLE_ICON ${CMAKE_CURRENT_LIST_DIR}/../../../icons/icon.icns)
cmake_path(NORMAL_PATH TAVELLE_BUNDLE_ICON)

# Text for an XML element.
function(tavelle_plist_text var value)
  string(REPLACE "&" "&amp;" value "${value}")
  string(REPLACE "<" "&lt;" value "${value}")
  string(REPLACE ">" "&gt;" value "${value}")
  set(${var} "${value}" PARENT_SCOPE)
endfunction()

function(tavelle_info_plist output)
  foreach(v ID_PRODUCT_NAME ID_VERSION ID_IDENTIFIER ID_MINIMUM_MACOS ID_FIRST_SCHEME)
    if(NOT DEFINED ${v} OR "${${v}}" STREQUAL "")
      message(FATAL_ERROR "Info.plist needs ${v} from config/")
    endif()
  endforeach()
  tavelle_plist_text(PLIST_PRODUCT_NAME "${ID_PRODUCT_NAME}")
  # The bundle's executable carries the product name (OUTPUT_NAME of the bundle target).
  tavelle_plist_text(PLIST_EXECUTABLE "${ID_PRODUCT_NAME}")
  tavelle_plist_text(PLIST_VERSION "${ID_VERSION}")
  tavelle_plist_text(PLIST_IDENTIFIER "${ID_IDENTIFIER}")
  tavelle_plist_text(PLIST_MINIMUM_MACOS "${ID_MINIMUM_MACOS}")
  tavelle_plist_text(PLIST_SCHEME "${ID_FIRST_SCHEME}")
  cmake_path(GET TAVELLE_BUNDLE_ICON FILENAME icon)
  tavelle_plist_text(PLIST_ICON_FILE "${icon}")
  configure_file(${TAVELLE_INFO_PLIST_TEMPLATE} ${output} @ONLY)
endfunction()
