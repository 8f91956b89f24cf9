# Writes the manual page snfit(1) from the README's section on the batch command line, so that
# the options, exit statuses and JSON keys are written down once.
#   cmake -DREADME=README.md -DOUTPUT=snfit.1 -DVERSION=x.y.z -P SnfitManPage.cmake
# Markdown read: paragraphs, ``` blocks, the option table (| `option` | meaning |) and "- " lists.

# Inline Markdown to roff: `code` in bold (hyphens as minus signs), backslashes escaped.
function(sn_roff_inline text out)
  string(REPLACE "\\|" "|" text "${text}")
  string(REPLACE "\\" "\\e" text "${text}")
  set(result "")
  while(text MATCHES "^([^`]*)`([^`]*)`(.*)$")
    set(before "${CMAKE_MATCH_1}")
    set(code "${CMAKE_MATCH_2}")
    set(text "${CMAKE_MATCH_3}")
    string(REPLACE "-" "\\-" code "${code}")
    string(APPEND result "${before}\\fB${code}\\fR")
  endwhile()
  string(APPEND result "${text}")
  if(result MATCHES "^[.']")
    set(result "\\&${result}")
  endif()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

file(STRINGS "${README}" lines ENCODING UTF-8)
set(inside FALSE)
set(in_code FALSE)
set(in_options FALSE)
set(body "")
foreach(line IN LISTS lines)
  if(line MATCHES "^## ")
    if(inside)
      break()
    endif()
    if(line MATCHES "^## Batch command line")
      set(inside TRUE)
    endif()
    continue()
  endif()
  if(NOT inside)
    continue()
  endif()
  if(line MATCHES "^```")
    if(in_code)
      string(APPEND body ".fi\n.RE\n")
      set(in_code FALSE)
    else()
      string(APPEND body ".PP\n.RS 4\n.nf\n")
      set(in_code TRUE)
    endif()
    continue()
  endif()
  if(in_code)
    string(REPLACE "\\" "\\e" line "${line}")
    string(REPLACE "-" "\\-" line "${line}")
    string(APPEND body "\\&${line}\n")
    continue()
  endif()
  if(line MATCHES "^\\| *Option *\\|" OR line MATCHES "^\\|[-|]+\\|$")
    continue()
  endif()
  if(line MATCHES "^\\| *(.*[^ ]) *\\| *(.*[^ ]) *\\|$")
    set(meaning "${CMAKE_MATCH_2}")
    sn_roff_inline("${CMAKE_MATCH_1}" option)
    sn_roff_inline("${meaning}" meaning)
    if(NOT in_options)
      string(APPEND body ".SH OPTIONS\n")
      set(in_options TRUE)
    endif()
    string(APPEND body ".TP\n${option}\n${meaning}\n")
    continue()
  endif()
  if(line STREQUAL "")
    string(APPEND body ".PP\n")
    continue()
  endif()
  if(line MATCHES "^- (.*)$")
    sn_roff_inline("${CMAKE_MATCH_1}" item)
    string(APPEND body ".IP \\(bu 2\n${item}\n")
    continue()
  endif()
  string(STRIP "${line}" line)
  sn_roff_inline("${line}" line)
  string(APPEND body "${line}\n")
endforeach()

if(NOT inside)
  message(FATAL_ERROR "${README}: no section \"## Batch command line\"")
endif()

file(WRITE "${OUTPUT}" ".TH SNFIT 1 \"\" \"sncurve ${VERSION}\" \"User Commands\"
.SH NAME
snfit \\- S\\-N curve analysis of constant\\-amplitude fatigue tests, without windows
.SH SYNOPSIS
.B snfit
[\\fIoptions\\fR] \\fIFILE\\fR...
.SH DESCRIPTION
${body}.SH SEE ALSO
The manual of sncurve, the desktop program (its Help menu opens it):
share/sncurve/help/index.html under the installation prefix,
/usr/share/sncurve/help/index.html from the Debian package.
")
