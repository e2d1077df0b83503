# Writes the page's service worker (cmake -P): the worker's source with
# BUILD made from the page's files as they are in the folder, each with its
# SHA-256 digest, and a stamp that is the digest of those, so that a change
# to any file changes the worker.
#   cmake -DDIR=folder -DFILES=a,b,... -DSOURCE=worker.js.in -DOUT=worker.js -P web_worker.cmake
string(REPLACE "," ";" names "${FILES}")
set(entries "")
set(digests "")
foreach(name IN LISTS names)
  file(SHA256 "${DIR}/${name}" digest)
  list(APPEND entries "{\"name\": \"${name}\", \"sha256\": \"${digest}\"}")
  string(APPEND digests "${digest} ${name}\n")
endforeach()
string(SHA256 stamp "${digests}")
list(JOIN entries ", " files)
set(BUILD "{\"stamp\": \"${stamp}\", \"files\": [${files}]}")
configure_file("${SOURCE}" "${OUT}" @ONLY)
