#!/usr/bin/env bash
# The bash completion of both programs: what each offers for a command line
# typed so far, in a scratch folder of files, removed at the end.
# Usage: completion_test.sh [completion.bash]
set -u
export LC_ALL=C
completion=$(cd "$(dirname "$0")" && pwd)/completion.bash
completion=${1:-$completion}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
mkdir songs
touch a.mid B.MIDI c.Kar d.rmi e.txt f.mid.txt songs/g.mid 'my song.mid'
# shellcheck source=dist/completion.bash
source "$completion"

failures=0
# expect FUNCTION 'WORDS' 'EXPECTED': the words typed, the last one being
# completed (empty after a trailing blank), and what is offered, sorted and
# joined by '|'.
expect() {
    local function=$1 line=$2 expected=$3
    read -r -a COMP_WORDS <<<"$line"
    [[ $line == *' ' ]] && COMP_WORDS+=('')
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    "$function" 2>/dev/null
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd '|')
    if [[ $got == "$expected" ]]; then
        echo "ok   '$line'"
    else
        echo "FAIL '$line': expected '$expected', got '$got'"
        failures=$((failures + 1))
    fi
}

all_options='--|--channel|--drums|--held|--help|--list|--no-drums|--options|--part|--score|--textconv|--track|--transpose|--version'
expect _vemra_midi 'vemra-midi ' 'B.MIDI|a.mid|c.Kar|d.rmi|my song.mid|songs'
expect _vemra_midi 'vemra-midi so' 'songs'
expect _vemra_midi 'vemra-midi m' 'my song.mid'
expect _vemra_midi 'vemra-midi songs/' 'songs/g.mid'
expect _vemra_midi 'vemra-midi -' "$all_options"
expect _vemra_midi 'vemra-midi --t' '--textconv|--track|--transpose'
expect _vemra_midi 'vemra-midi --no' '--no-drums'
expect _vemra_midi 'vemra-midi --track ' ''
expect _vemra_midi 'vemra-midi --transpose -' ''
expect _vemra_midi 'vemra-midi --channel 1' '1|10|11|12|13|14|15|16'
expect _vemra_midi 'vemra-midi --score -' "$all_options|-B|-C|-D|-K|-L|-T"
expect _vemra_midi 'vemra-midi --track 2 --score a.mid -K' '-K'
expect _vemra_midi 'vemra-midi -- -' ''
expect _vemra_midi 'vemra-midi --score < e' 'e.txt'
expect _vemra ' vemra ' '-B|-C|-D|-K|-L|-T'
expect _vemra 'vemra -K-1 -' '-B|-C|-D|-K|-L|-T'
expect _vemra 'vemra -T' '-T'
expect _vemra 'vemra a' ''
expect _vemra 'vemra -K-1 < ' 'B.MIDI|a.mid|c.Kar|d.rmi|e.txt|f.mid.txt|my song.mid|songs'

for command in vemra vemra-midi; do
    if complete -p "$command" >/dev/null 2>&1; then
        echo "ok   complete -p $command"
    else
        echo "FAIL no completion registered for $command"
        failures=$((failures + 1))
    fi
done
((failures == 0))
