# The progress of tools/export-parallel.sh: reads the pieces' tagged lines
# ("piece 3:<tab>..."), passes every line through except halvane's progress
# lines ("Frame 120/600  58.2 fps  0:08 left"), and shows those of all pieces
# as one line: the frames done of all pieces and the time until the last one
# ends (the longest time left of the pieces, which render at once). On a
# terminal (terminal=1) the line is redrawn in place; into a file or pipe it
# is printed every few seconds. pieces is the number of pieces.

function seconds_of(text,   parts) {
  if (split(text, parts, ":") != 2 || text !~ /^[0-9]+:[0-9][0-9]$/) return -1
  return parts[1] * 60 + parts[2]
}

function clock(s) {
  return s < 0 ? "--:--" : sprintf("%d:%02d", int(s / 60), s % 60)
}

function summary(   n, done, total, rendering, finished, longest, known) {
  done = total = rendering = finished = longest = 0
  known = 1
  for (n = 1; n <= pieces; n++) {
    if (!(n in frames_total)) { known = 0; continue }
    done += frames_done[n]
    total += frames_total[n]
    if (frames_done[n] >= frames_total[n]) { finished++; continue }
    rendering++
    if (time_left[n] < 0) known = 0
    else if (time_left[n] > longest) longest = time_left[n]
  }
  return sprintf("All pieces: %d of %d frames, %d rendering, %d of %d done, %s left", done, total, rendering,
                 finished, pieces, known ? clock(longest) : "--:--")
}

function show(   line) {
  line = summary()
  if (terminal) {
    printf "\r%s", line
    for (pad = length(line); pad < shown; pad++) printf " "
    shown = length(line)
  } else {
    print line
  }
  fflush()
}

function clear() {
  if (terminal && shown) {
    printf "\r%*s\r", shown, ""
    shown = 0
  }
}

BEGIN { shown = 0; last = 0 }

{
  if (match($0, /^piece [0-9]+:\tFrame [0-9]+\/[0-9]+  .* left$/)) {
    split($0, halves, "\t")
    n = substr(halves[1], 7, length(halves[1]) - 7) + 0
    split(halves[2], words, /[ \/]+/)
    frames_done[n] = words[2] + 0
    frames_total[n] = words[3] + 0
    time_left[n] = seconds_of(words[6])
    now = systime()
    if (terminal || now - last >= 5 || frames_done[n] >= frames_total[n]) {
      last = now
      show()
    }
    next
  }
  clear()
  print
  fflush()
  if (terminal && length(frames_total)) show()
}

END { if (terminal && shown) print "" }
