#!/usr/bin/perl
# cjk_breaks.pl PAGE: writes the roff page PAGE with a break point (\:) after
# each Chinese character, since groff breaks lines only at spaces; comments
# stay as they are.
use strict;
use warnings;
use open qw(:std :encoding(UTF-8));

while (my $line = <>) {
    $line =~ s/([\x{4E00}-\x{9FFF}\x{3000}-\x{303F}\x{FF00}-\x{FFEF}])/$1\\:/g
        unless $line =~ /^\.\\"/;
    print $line;
}
